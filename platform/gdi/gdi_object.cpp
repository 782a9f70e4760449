/*
 * Owns the table that maps GDI handles to shared objects, and the lock that guards drawing.
 * Inserting, finding and removing all pass through one table, whose lock is the drawing mutex
 * itself. Stock objects are created on first request and enter the same table, so lookups treat
 * them like other objects. Brush lookup also accepts small integers that stand for system colours.
 */
#include "platform/gdi/gdi_object.h"

#include "platform/base/handle_table.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/gdi/sys_colors.h"

#include <array>

namespace {

// The table takes the drawing lock that every drawing call holds around its lookups, so the
// objects' fields and the table are guarded by the same lock.
struct DrawingLockable {
    void lock() { DrawingMutex().lock(); }
    void unlock() { DrawingMutex().unlock(); }
};

using GdiTable = HandleTable<HGDIOBJ, GdiObject, DrawingLockable>;

GdiTable& Table() {
    static GdiTable table(HandleKind::GdiObject);
    return table;
}

std::shared_ptr<BrushObject> SolidBrush(COLORREF colour) {
    auto brush = std::make_shared<BrushObject>();
    brush->m_colour = colour;
    return brush;
}

std::shared_ptr<PenObject> SolidPen(int style, COLORREF colour) {
    auto pen = std::make_shared<PenObject>();
    pen->m_style = style;
    pen->m_colour = colour;
    return pen;
}

// Returns null for an index with no object here, which StockObject passes on to its caller.
std::shared_ptr<GdiObject> MakeStock(int index) {
    switch (index) {
    case WHITE_BRUSH:
        return SolidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return SolidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return SolidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return SolidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return SolidBrush(RGB(0, 0, 0));
    case NULL_BRUSH: {
        auto brush = std::make_shared<BrushObject>();
        brush->m_style = BS_NULL;
        return brush;
    }
    case WHITE_PEN:
        return SolidPen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
        return SolidPen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
        return SolidPen(PS_NULL, RGB(0, 0, 0));
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: {
        auto font = std::make_shared<FontObject>();
        font->m_logFont = StockLogFont(index);
        return font;
    }
    default:
        return nullptr;
    }
}

} // namespace

// Must be recursive: StockObject holds it while InsertObject locks it again through the table, and
// drawing calls do the same with their lookups.
std::recursive_mutex& DrawingMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

HANDLE InsertObject(std::shared_ptr<GdiObject> object) {
    return Table().Insert(std::move(object));
}

std::shared_ptr<GdiObject> FindObject(HANDLE handle) {
    return Table().Find(HandleCast<HGDIOBJ>(handle));
}

std::shared_ptr<GdiObject> RemoveObject(HANDLE handle) {
    return Table().Remove(HandleCast<HGDIOBJ>(handle));
}

std::shared_ptr<BrushObject> FindBrush(HANDLE handle) {
    // A brush given as colour index + 1 stands for that system colour's brush.
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    // Value 6 gives colour index 5; 0 is a null handle and goes to the ordinary lookup. This
    // relies on real handles being larger than kSysColorCount.
    if (value >= 1 && value <= static_cast<std::uintptr_t>(kSysColorCount)) {
        return FindObjectOf<BrushObject>(GetSysColorBrush(static_cast<int>(value) - 1),
                                         GdiKind::Brush);
    }
    return FindObjectOf<BrushObject>(handle, GdiKind::Brush);
}

HGDIOBJ StockObject(int index) {
    if (index < 0 || index > STOCK_LAST) {
        return nullptr;
    }
    // Held across the test and the insertion, so two threads cannot both create the same stock
    // object.
    DrawingLock lock(DrawingMutex());
    static std::array<HANDLE, STOCK_LAST + 1> stock{};
    HANDLE& slot = stock[static_cast<std::size_t>(index)];
    if (!slot) {
        std::shared_ptr<GdiObject> object = MakeStock(index);
        if (!object) {
            return nullptr;
        }
        // Marked before insertion, so the object is never found in the table without its stock
        // flag.
        object->m_stock = true;
        slot = InsertObject(std::move(object));
    }
    return HandleCast<HGDIOBJ>(slot);
}

// A system colour is looked up on each call, not stored in the brush. A negative index means the
// brush has its own colour.
COLORREF BrushObject::Colour() const {
    return m_sysColorIndex >= 0 ? GetSysColor(m_sysColorIndex) : m_colour;
}

// The weights add up to 100, so luminance stays within 0 to 255. Pure green gives 150 and becomes
// white, pure red gives 76 and becomes black, and a grey of 128 is just white.
std::uint32_t MonoPixelFromColorRef(COLORREF colour) {
    const unsigned luminance =
        (GetRValue(colour) * 30u + GetGValue(colour) * 59u + GetBValue(colour) * 11u) / 100u;
    return luminance >= 128 ? kMonoWhite : kMonoBlack;
}
