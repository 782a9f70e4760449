/*
 * Runs a text field from creation to destruction by answering its window messages. EditProc
 * attaches an EditState at WM_NCCREATE, looks it up for later messages and lets the shared control
 * handler go first. Typing, deleting and EM_REPLACESEL pass through TryEdit into Changed, which
 * stores the text, scrolls, repaints and notifies in that order. Caret moves and mouse selection
 * only scroll and repaint. Painting and hit testing both start from TextOrigin, so a click finds
 * the character that was drawn there.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/text_output.h"
#include "platform/user/controls/client_context.h"
#include "platform/user/controls/control_api.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/control_painter.h"
#include "platform/user/controls/edit_model.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"

// The single-line edit: an EditModel behind a window. Keys and characters change the model;
// every change of the text is stored as the window text (so GetWindowText reads what is
// shown) and reported with EN_UPDATE then EN_CHANGE. The field scrolls sideways to keep the
// caret in view when it has ES_AUTOHSCROLL; without it, text that would not fit is refused.

namespace {

// Taken off the left and right edges only; TextArea leaves the top and bottom as they are.
constexpr int kMargin = 1;

// The model holds the working text and the window text is a copy of it, refreshed by StoreText.
// `tracking` is true from button down to button up, while the window has the mouse capture.
// `modified` is set by Changed, cleared by OnSetText and open to the program through EM_SETMODIFY.
struct EditState {
    EditModel model;
    HFONT font = nullptr;
    int scroll = 0; // pixels of text hidden on the left
    bool focused = false;
    bool tracking = false;
    bool modified = false;
};

// Widths of text in the control's font, measured on a scratch context.
class Measurer {
public:
    // With a null font the context keeps its default font, so widths can still be measured.
    explicit Measurer(HFONT font) : m_dc(CreateCompatibleDC(nullptr)) {
        if (font) {
            SelectObject(m_dc, font);
        }
    }
    ~Measurer() { DeleteDC(m_dc); }
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;

    // Measures the first `bytes` bytes, so passing a caret or selection offset gives that
    // position's distance from the start of the text. The count has to end on a character
    // boundary, as the model's positions do.
    int Width(const std::string& text, std::size_t bytes) const {
        if (bytes == 0) {
            return 0;
        }
        SIZE size{0, 0};
        GetTextExtentPoint32A(m_dc, text.c_str(), static_cast<int>(bytes), &size);
        return size.cx;
    }

private:
    HDC m_dc;
};

RECT TextArea(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    InflateRect(&client, -kMargin, 0);
    return client;
}

// Where the text starts in client coordinates, after scrolling and alignment.
int TextOrigin(HWND window, const EditState& state, const Measurer& measure) {
    RECT area = TextArea(window);
    int width = measure.Width(state.model.Text(), state.model.Text().size());
    int areaWidth = area.right - area.left;
    DWORD style = ControlStyle(window);
    // Alignment counts only while the text is narrower than the area; wider text starts at the
    // left edge less the scroll. With an area from 1 to 101 and text 40 wide, ES_RIGHT gives 101 -
    // 40 - 1 = 60, which leaves one pixel for a caret after the last character, and ES_CENTER
    // gives 1 + 60 / 2 = 31.
    if (width < areaWidth) {
        if (style & ES_RIGHT) {
            return area.right - width - 1;
        }
        if (style & ES_CENTER) {
            return area.left + (areaWidth - width) / 2;
        }
    }
    return area.left - state.scroll;
}

// Scrolls by the smallest amount that shows the caret. In an area 100 wide with text 250 wide, a
// caret at 180 and scroll 0 gives 180 - 100 + 1 = 81, which puts the caret on the area's last
// pixel, 99. Call it after a change of the text or caret and before the repaint, since painting
// takes the scroll as it stands.
void KeepCaretVisible(HWND window, EditState& state) {
    Measurer measure(state.font);
    RECT area = TextArea(window);
    int areaWidth = area.right - area.left;
    const std::string& text = state.model.Text();
    int caret = measure.Width(text, state.model.Caret());
    int width = measure.Width(text, text.size());
    if (width < areaWidth) {
        state.scroll = 0;
    } else if (caret - state.scroll > areaWidth - 1) {
        state.scroll = caret - areaWidth + 1;
    } else if (caret < state.scroll) {
        state.scroll = caret;
    }
    // Bounds the scroll after the text gets shorter, so no wide gap stays on the right. The extra
    // pixel is room for the caret at the end of the text: 250 wide in an area of 100 allows up to
    // 151.
    state.scroll = std::max(0, std::min(state.scroll, std::max(0, width - areaWidth + 1)));
}

void PaintEdit(HWND window, HDC dc, const RECT& client) {
    auto* state = StateOf<EditState>(window);
    if (!state) {
        return;
    }
    ControlFontScope font(window, dc, state->font);
    bool disabled = !IsWindowEnabled(window);
    bool readOnly = (ControlStyle(window) & ES_READONLY) != 0;
    // A disabled or read-only field asks for its colours as a static control does, so a parent
    // that handles WM_CTLCOLORSTATIC also colours these fields.
    HBRUSH brush = disabled || readOnly
                       ? RequestControlColours(window, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE)
                       : RequestControlColours(window, dc, WM_CTLCOLOREDIT, COLOR_WINDOW);
    Measurer measure(state->font);
    const EditModel& model = state->model;
    EditLook look;
    look.text = model.Text();
    look.textX = TextOrigin(window, *state, measure);
    bool showSelection = state->focused || (ControlStyle(window) & ES_NOHIDESEL);
    if (showSelection && model.HasSelection()) {
        look.selectionLeft = look.textX + measure.Width(look.text, model.SelectionStart());
        look.selectionRight = look.textX + measure.Width(look.text, model.SelectionEnd());
    }
    // Selection and caret are offsets from the same textX, so they move with scrolling and
    // alignment. Without the focus, caretX is -1 in place of a position.
    look.caretX = state->focused ? look.textX + measure.Width(look.text, model.Caret()) : -1;
    look.disabled = disabled;
    // GetTextColor has to come after RequestControlColours, because the parent sets its text
    // colour on this context while answering that request.
    PaintEditField(dc, client, look, brush, GetTextColor(dc));
}

void Show(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
}

// Calls the default procedure directly. Sending WM_SETTEXT to the window would come back through
// EditProc into OnSetText, which resets the caret, scroll and modified flag and calls this
// function again.
void StoreText(HWND window, EditState& state) {
    DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.model.Text().c_str()));
}

// The notifications come last, so a parent that reads the text or the modified flag while handling
// EN_CHANGE sees the new values.
void Changed(HWND window, EditState& state) {
    state.modified = true;
    StoreText(window, state);
    KeepCaretVisible(window, state);
    Show(window);
    NotifyParent(window, EN_UPDATE);
    NotifyParent(window, EN_CHANGE);
}

// Applies an edit to a copy first, so that a field without ES_AUTOHSCROLL can refuse text
// that would run past its right edge.
template <class Edit> void TryEdit(HWND window, EditState& state, Edit edit) {
    // The edit runs on the live model and this copy is kept for going back. It holds the caret and
    // selection as well as the text, so a refused edit leaves those unchanged too.
    EditModel before = state.model;
    // False means the model refused or had nothing to delete; there is then no repaint and no
    // notification.
    if (!edit(state.model)) {
        return;
    }
    if (!(ControlStyle(window) & ES_AUTOHSCROLL)) {
        Measurer measure(state.font);
        RECT area = TextArea(window);
        // Text exactly as wide as the area is accepted: in an area of 100, a width of 100 stays
        // and 101 is rolled back.
        if (measure.Width(state.model.Text(), state.model.Text().size()) > area.right - area.left) {
            state.model = before;
            return;
        }
    }
    Changed(window, state);
}

// Encodes one UTF-16 unit as UTF-8, since the model holds UTF-8. 0xE9 takes the two-byte branch
// and gives C3 A9; 0x20AC takes the three-byte branch and gives E2 82 AC.
std::string Utf8Of(WPARAM code) {
    std::string out;
    auto c = static_cast<unsigned>(code);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

LRESULT OnChar(HWND window, EditState& state, WPARAM code) {
    if (ControlStyle(window) & ES_READONLY) {
        return 0;
    }
    // Backspace arrives as a character and is handled here, while Delete produces none and is
    // handled in OnKeyDown. Other control codes, such as Enter, Tab and Escape, are dropped so
    // that they don't end up in the text.
    if (code == '\b') {
        TryEdit(window, state, [](EditModel& model) { return model.DeleteBackward(); });
    } else if (code >= 0x20 && code != 0x7F) {
        std::string text = Utf8Of(code);
        TryEdit(window, state, [&](EditModel& model) { return model.Insert(text); });
    }
    return 0;
}

// Shift is read at the time of the move and decides whether the anchor stays. The text doesn't
// change, so the parent isn't notified, and read-only fields can still be navigated.
void MoveCaret(HWND window, EditState& state, EditModel::Move move) {
    state.model.MoveCaret(move, IsKeyDown(VK_SHIFT));
    KeepCaretVisible(window, state);
    Show(window);
}

LRESULT OnKeyDown(HWND window, EditState& state, WPARAM key) {
    switch (key) {
    case VK_LEFT:
        MoveCaret(window, state, EditModel::Move::Left);
        break;
    case VK_RIGHT:
        MoveCaret(window, state, EditModel::Move::Right);
        break;
    case VK_HOME:
        MoveCaret(window, state, EditModel::Move::Home);
        break;
    case VK_END:
        MoveCaret(window, state, EditModel::Move::End);
        break;
    case VK_DELETE:
        if (!(ControlStyle(window) & ES_READONLY)) {
            TryEdit(window, state, [](EditModel& model) { return model.DeleteForward(); });
        }
        break;
    default:
        break;
    }
    return 0;
}

// The character boundary nearest to a point's x.
std::size_t PositionAt(HWND window, const EditState& state, int x) {
    Measurer measure(state.font);
    int origin = TextOrigin(window, state, measure);
    const std::string& text = state.model.Text();
    std::size_t best = 0;
    int bestDistance = std::abs(x - origin);
    for (std::size_t at = 1; at <= text.size(); ++at) {
        // Skips UTF-8 continuation bytes, so the result is never inside a character.
        if (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u) {
            continue;
        }
        int distance = std::abs(x - (origin + measure.Width(text, at)));
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

LRESULT OnMouse(HWND window, EditState& state, UINT message, LPARAM lParam) {
    // The position is taken before SetFocus, because gaining the focus can scroll the field in
    // OnFocus and the same x would then mean another character.
    long at = static_cast<long>(PositionAt(window, state, GET_X_LPARAM(lParam)));
    switch (message) {
    case WM_LBUTTONDOWN:
        if (GetFocus() != window) {
            SetFocus(window);
        }
        state.model.SetSelection(
            IsKeyDown(VK_SHIFT) ? static_cast<long>(state.model.SelectionStart()) : at, at);
        // Capture keeps the moves coming when the pointer leaves the window. A point outside then
        // picks a hidden boundary, and KeepCaretVisible scrolls to it.
        SetCapture(window);
        state.tracking = true;
        break;
    case WM_MOUSEMOVE:
        if (!state.tracking) {
            return 0;
        }
        // The model has no getter for its anchor, so the anchor is worked out as the end of the
        // selection where the caret isn't. It stays put while the caret follows the mouse.
        state.model.SetSelection(static_cast<long>(state.model.Caret() == state.model.SelectionEnd()
                                                       ? state.model.SelectionStart()
                                                       : state.model.SelectionEnd()),
                                 at);
        break;
    case WM_LBUTTONUP:
        if (state.tracking) {
            state.tracking = false;
            ReleaseCapture();
        }
        return 0;
    default:
        return 0;
    }
    KeepCaretVisible(window, state);
    Show(window);
    return 0;
}

// The return value packs both positions into 16 bits each, so 70000 would come back as 4464. The
// optional outputs carry 32 bits; a null pointer skips that output.
LRESULT OnGetSel(const EditState& state, WPARAM wParam, LPARAM lParam) {
    auto start = static_cast<DWORD>(state.model.SelectionStart());
    auto end = static_cast<DWORD>(state.model.SelectionEnd());
    if (auto* startOut = reinterpret_cast<DWORD*>(wParam)) {
        *startOut = start;
    }
    if (auto* endOut = reinterpret_cast<DWORD*>(lParam)) {
        *endOut = end;
    }
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

LRESULT OnEditMessage(HWND window, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_GETSEL:
        return OnGetSel(state, wParam, lParam);
    case EM_SETSEL:
        state.model.SetSelection(static_cast<long>(static_cast<INT_PTR>(wParam)),
                                 static_cast<long>(lParam));
        KeepCaretVisible(window, state);
        Show(window);
        return 0;
    // Lets a program insert text that typing couldn't: the digits rule is lifted for this one
    // insertion and then set again from the window style. ES_READONLY isn't checked here either,
    // but the length limit and the fit test in TryEdit still apply.
    case EM_REPLACESEL: {
        std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        bool digitsOnly = (ControlStyle(window) & ES_NUMBER) != 0;
        state.model.SetDigitsOnly(false);
        TryEdit(window, state, [&](EditModel& model) { return model.Insert(text); });
        state.model.SetDigitsOnly(digitsOnly);
        return 0;
    }
    case EM_GETMODIFY:
        return state.modified ? 1 : 0;
    case EM_SETMODIFY:
        state.modified = wParam != 0;
        return 0;
    // Zero selects the large default. The limit is tested on insertion only, so longer text
    // already in the field stays.
    case EM_LIMITTEXT:
        state.model.SetLimit(wParam ? static_cast<std::size_t>(wParam) : 0x7FFFFFFE);
        return 0;
    // The style bit is the only record of the read-only state. Painting, OnChar and OnKeyDown read
    // it at each use, so changing it and repainting is enough.
    case EM_SETREADONLY: {
        DWORD style = ControlStyle(window);
        style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
        SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(style));
        Show(window);
        return 1;
    }
    default:
        return 0;
    }
}

// Doesn't go through Changed, since text set by the program must leave the field unmodified. The
// model puts the caret at 0, so scroll 0 already shows it.
LRESULT OnSetText(HWND window, EditState& state, LPARAM lParam) {
    state.model.SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
    state.scroll = 0;
    state.modified = false;
    StoreText(window, state);
    InvalidateRect(window, nullptr, TRUE);
    NotifyParent(window, EN_UPDATE);
    NotifyParent(window, EN_CHANGE);
    return TRUE;
}

LRESULT OnFocus(HWND window, EditState& state, bool gained) {
    state.focused = gained;
    if (gained) {
        KeepCaretVisible(window, state);
    }
    Show(window);
    NotifyParent(window, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state has to be attached before the lookup two lines below. The initial text goes
    // straight into the model, without notifications and without the digits or length checks; a
    // null name becomes empty text.
    if (message == WM_NCCREATE) {
        AttachState<EditState>(window);
        auto* created = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto* state = StateOf<EditState>(window);
        state->model.SetDigitsOnly((static_cast<DWORD>(created->style) & ES_NUMBER) != 0);
        state->model.SetText(created->lpszName ? created->lpszName : "");
        return DefWindowProcA(window, message, wParam, lParam);
    }
    auto* state = StateOf<EditState>(window);
    // Some messages, such as WM_GETMINMAXINFO, reach a window before WM_NCCREATE, when there is no
    // state yet.
    if (!state) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    LRESULT common = 0;
    if (HandleCommonControlMessage(window, &state->font, message, wParam, lParam, common)) {
        return common;
    }
    switch (message) {
    case WM_NCDESTROY:
        DetachState<EditState>(window);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT: {
        ClientContext context(window, ClientContext::Purpose::Paint);
        if (context.Dc()) {
            PaintEdit(window, context.Dc(), context.Client());
        }
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(window, &client);
        PaintEdit(window, reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_SETTEXT:
        return OnSetText(window, *state, lParam);
    case WM_CHAR:
        return OnChar(window, *state, wParam);
    case WM_KEYDOWN:
        return OnKeyDown(window, *state, wParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return OnMouse(window, *state, message, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return OnFocus(window, *state, message == WM_SETFOCUS);
    // Without these answers a dialog would use the arrow keys to move between controls.
    // DLGC_HASSETSEL makes it select the whole text with EM_SETSEL when the user tabs into the
    // field.
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    default:
        break;
    }
    // Messages in this range that OnEditMessage doesn't handle answer 0 and don't reach the
    // default procedure.
    if ((message >= EM_GETSEL && message <= EM_SETREADONLY)) {
        return OnEditMessage(window, *state, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void RegisterEditControl() {
    RegisterControlClass(kEditClass, EditProc, LoadCursorA(nullptr, IDC_IBEAM));
}
