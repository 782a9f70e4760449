/*
 * Loads icons, cursors and bitmaps, either from a module's resources or, with a null instance,
 * from the built-in system pictures. Icons and cursors are decoded, the image nearest the wanted
 * size is chosen, and it is resampled into a colour and a mask surface. Shared requests first look
 * in a process-wide map under its lock, while unshared ones build a new handle each time. Bitmaps
 * take their own path, without scaling or sharing.
 */
#include "platform/picture/resource_images.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/resource.h"
#include "platform/base/resource_formats.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/system_bitmaps.h"
#include "platform/gdi/system_metrics.h"
#include "platform/picture/bmp_decoder.h"
#include "platform/picture/ico_decoder.h"
#include "platform/picture/system_pictures.h"

#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Shared icons and cursors, by instance, kind, name and size. They live for the process, as
// the programs keep them for their whole run.
using SharedKey = std::tuple<HINSTANCE, UINT, bool, WORD, std::string, int, int>;

// The lock must be held for every use of the map. Entries are not removed, so a caller that
// destroyed a shared handle would leave a dead one for the next caller.
struct SharedPictures {
    std::mutex lock;
    std::map<SharedKey, HANDLE> handles;
};

SharedPictures& Shared() {
    // Built once, on first use, even when several threads arrive together.
    static SharedPictures shared;
    return shared;
}

// The flag in the key keeps numeric ids apart from strings. Strings are upper-cased, so "app" and
// "APP" share one entry, and copied, so the key does not depend on the caller's buffer.
SharedKey KeyOf(HINSTANCE instance, UINT type, LPCSTR name, int cx, int cy) {
    if (IS_INTRESOURCE(name)) {
        return {instance, type, true, LOWORD(reinterpret_cast<ULONG_PTR>(name)), {}, cx, cy};
    }
    std::string upper;
    for (const char* c = name; *c != '\0'; ++c) {
        // toupper is undefined for negative values, which a plain char above 0x7F may have, hence
        // the cast to unsigned first.
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    return {instance, type, false, 0, upper, cx, cy};
}

std::optional<SystemPicture> SystemPictureFor(LPCSTR name, UINT type) {
    if (!IS_INTRESOURCE(name)) {
        return std::nullopt;
    }
    // These names are small integers carried in a pointer, so comparing the pointers compares the
    // ids. Reading them as text would follow an invalid address.
    if (type == IMAGE_CURSOR && name == IDC_ARROW) {
        return SystemPicture::ArrowCursor;
    }
    if (type == IMAGE_CURSOR && name == IDC_IBEAM) {
        return SystemPicture::IbeamCursor;
    }
    if (type == IMAGE_CURSOR && name == IDC_HAND) {
        return SystemPicture::HandCursor;
    }
    return std::nullopt;
}

// The icon at the asked size, scaled by nearest pixel when no image has it. A pixel is
// transparent when its AND mask is set or, in a 32-bit image, when it is less than half
// opaque; the drawing layer's icons have no partial transparency.
HICON IconFromImage(const DecodedImage& image, bool isIcon, int cx, int cy) {
    auto colour = std::make_shared<Surface>(cx, cy);
    auto mask = std::make_shared<Surface>(cx, cy);
    for (int y = 0; y < cy; ++y) {
        // Since y stays below cy, the source row stays below the image height. A 16-row image
        // drawn at 32 uses each row twice: rows 30 and 31 both read row 15.
        const int sy = y * image.height / cy;
        for (int x = 0; x < cx; ++x) {
            const int sx = x * image.width / cx;
            const std::uint32_t pixel = image.At(sx, sy);
            const bool alphaImage = image.bitCount == 32;
            // Alpha 0x7F counts as transparent and 0x80 as opaque. The alpha byte is ignored at
            // other depths, where the mask alone decides.
            const bool clear = image.Masked(sx, sy) || (alphaImage && (pixel >> 24) < 0x80);
            // A masked pixel of a paletted image keeps its colour: white there inverts the
            // screen, as cursors do.
            const std::uint32_t rgb = clear && alphaImage ? 0 : (pixel & 0x00FFFFFFu);
            colour->SetPixel(x, y, 0xFF000000u | rgb);
            // White in the mask keeps the screen under the pixel and black clears it, before the
            // colour is combined with it.
            mask->SetPixel(x, y, clear ? 0xFFFFFFFFu : 0xFF000000u);
        }
    }
    // The hot spot moves with the scaling: 8 in a 32-pixel image becomes 12 at 48 pixels.
    const POINT hotSpot{image.hotSpotX * cx / image.width, image.hotSpotY * cy / image.height};
    return CreateIconFromSurfaces(std::move(colour), std::move(mask), isIcon, hotSpot);
}

// Bitmaps of the program's resources become 32-bit bitmaps, whatever their depth in the file.
HBITMAP BitmapFromImage(const DecodedImage& image) {
    std::vector<std::uint32_t> bits(image.pixels.size());
    for (std::size_t i = 0; i < bits.size(); ++i) {
        bits[i] = image.pixels[i] & 0x00FFFFFFu;
    }
    return CreateBitmap(image.width, image.height, 1, 32, bits.data());
}

std::optional<DecodedImage> ResourceIcon(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy,
                                         int defaultSize) {
    HRSRC found =
        FindResourceA(instance, name, type == IMAGE_ICON ? RT_GROUP_ICON : RT_GROUP_CURSOR);
    if (found == nullptr) {
        return std::nullopt;
    }
    const auto* bytes =
        static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    IconFileResult file = DecodeIconFile({bytes, SizeofResource(instance, found)});
    if (!file.ok()) {
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    // Each axis is settled by itself: the asked size first, then the default size, then the width
    // or height of the file's first image.
    const int wantX = cx != 0 ? cx : defaultSize != 0 ? defaultSize : file.images[0].width;
    const int wantY = cy != 0 ? cy : defaultSize != 0 ? defaultSize : file.images[0].height;
    // The file result is local and about to go, so the chosen image is moved out rather than
    // copied.
    return std::move(file.images[ChooseIconImage(file.images, wantX, wantY)]);
}

// Builds a new handle on each call and knows nothing of sharing; LoadImageA puts the map around
// it.
HANDLE LoadIconOrCursor(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    int defaultSize = 0;
    if (flags & LR_DEFAULTSIZE) {
        defaultSize = GetSystemMetrics(type == IMAGE_ICON ? SM_CXICON : SM_CXCURSOR);
    }
    std::optional<DecodedImage> image;
    if (instance == nullptr) {
        if (auto picture = SystemPictureFor(name, type)) {
            image = MakeSystemPicture(*picture);
        } else {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
    } else {
        image = ResourceIcon(instance, name, type, cx, cy, defaultSize);
    }
    if (!image) {
        return nullptr;
    }
    // When neither an asked nor a default size is given, the chosen image's own size is used, so
    // that axis is not scaled.
    const int width = cx != 0 ? cx : defaultSize != 0 ? defaultSize : image->width;
    const int height = cy != 0 ? cy : defaultSize != 0 ? defaultSize : image->height;
    return IconFromImage(*image, type == IMAGE_ICON, width, height);
}

} // namespace

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    // Zero is allowed, as it means that no size was asked. The upper limit bounds the two surfaces
    // made for an icon.
    if (name == nullptr || cx < 0 || cy < 0 || cx > kMaxImageSide || cy > kMaxImageSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Bitmaps leave before the size and flags are looked at, so even LR_SHARED gives a new bitmap
    // that the caller owns.
    if (type == IMAGE_BITMAP) {
        return LoadBitmapA(instance, name);
    }
    if (type != IMAGE_ICON && type != IMAGE_CURSOR) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!(flags & LR_SHARED)) {
        return LoadIconOrCursor(instance, name, type, cx, cy, flags);
    }
    // One lock around the whole load, so that two threads asking for the same picture get
    // the same handle.
    auto& shared = Shared();
    std::lock_guard guard(shared.lock);
    const SharedKey key = KeyOf(instance, type, name, cx, cy);
    auto found = shared.handles.find(key);
    if (found != shared.handles.end()) {
        return found->second;
    }
    HANDLE handle = LoadIconOrCursor(instance, name, type, cx, cy, flags);
    // Failures are not stored, so a later call for the same picture tries again.
    if (handle != nullptr) {
        shared.handles.emplace(key, handle);
    }
    return handle;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    return static_cast<HICON>(
        LoadImageA(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (instance == nullptr) {
        // System bitmaps are known by number only, so a string name cannot match one.
        if (!IS_INTRESOURCE(name)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return CreateSystemBitmap(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    }
    HRSRC found = FindResourceA(instance, name, RT_BITMAP);
    if (found == nullptr) {
        return nullptr;
    }
    const auto* bytes =
        static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    // A bitmap resource starts at the DIB header, without the "BM" file header, so the file
    // decoder would not accept it.
    const ImageResult image = DecodeDib({bytes, SizeofResource(instance, found)});
    if (!image.ok()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return BitmapFromImage(image.image);
}
