/*
 * Draws the controls from plain values, with no window and no stored state, so the same arguments
 * give the same picture. The painters build on a few helpers: one-pixel lines are thin filled
 * rectangles, bevels are four such lines, and DrawLabel writes the captions. Order matters
 * throughout, as later fills cover earlier ones: backgrounds first, then frames, then text, with
 * focus marks and the caret last.
 */
#include "platform/user/controls/control_painter.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/text_output.h"

namespace {

// Keeps the context's text colour, background colour and mode for one scope.
class TextStateScope {
public:
    explicit TextStateScope(HDC dc)
        : m_dc(dc), m_text(GetTextColor(dc)), m_back(GetBkColor(dc)), m_mode(GetBkMode(dc)) {}
    // Fonts are not restored here because the painters never select one.
    ~TextStateScope() {
        SetTextColor(m_dc, m_text);
        SetBkColor(m_dc, m_back);
        SetBkMode(m_dc, m_mode);
    }
    TextStateScope(const TextStateScope&) = delete;
    TextStateScope& operator=(const TextStateScope&) = delete;

private:
    HDC m_dc;
    COLORREF m_text;
    COLORREF m_back;
    int m_mode;
};

void FillColour(HDC dc, const RECT& rect, int sysColour) {
    FillRect(dc, &rect, GetSysColorBrush(sysColour));
}

void HorizontalLine(HDC dc, int x1, int x2, int y, int sysColour) {
    // Rectangles exclude their right and bottom edges, so y to y + 1 is exactly one row.
    RECT line{x1, y, x2, y + 1};
    FillColour(dc, line, sysColour);
}

void VerticalLine(HDC dc, int x, int y1, int y2, int sysColour) {
    RECT line{x, y1, x + 1, y2};
    FillColour(dc, line, sysColour);
}

// Two-tone border: top and left in `topLeft`, bottom and right in `bottomRight`.
void Bevel(HDC dc, const RECT& rect, int topLeft, int bottomRight) {
    // The first two lines stop one pixel short, which leaves the top right and bottom left corners
    // to `bottomRight`. In a 10 x 10 square at 0,0 the top line covers x 0 to 8 and pixel 9,0
    // belongs to the right edge.
    HorizontalLine(dc, rect.left, rect.right - 1, rect.top, topLeft);
    VerticalLine(dc, rect.left, rect.top, rect.bottom - 1, topLeft);
    HorizontalLine(dc, rect.left, rect.right, rect.bottom - 1, bottomRight);
    VerticalLine(dc, rect.right - 1, rect.top, rect.bottom, bottomRight);
}

RECT Shrunk(RECT rect, int by) {
    // InflateRect with negative amounts moves all four edges inwards.
    InflateRect(&rect, -by, -by);
    return rect;
}

// Disabled text is drawn embossed: white one pixel down and right, then grey.
void DrawLabel(HDC dc, const std::string& text, RECT rect, UINT format, bool disabled,
               COLORREF colour) {
    // Restores the colours and mode on return, so callers can draw several labels on one context.
    TextStateScope scope(dc);
    SetBkMode(dc, TRANSPARENT);
    if (disabled) {
        RECT shadow = rect;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, text.c_str(), -1, &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, colour);
    }
    DrawTextA(dc, text.c_str(), -1, &rect, format);
}

} // namespace

void PaintFocusRect(HDC dc, const RECT& rect) {
    // Every other pixel, starting at the corner, in the inverse of what is there.
    for (int x = rect.left; x < rect.right; x += 2) {
        RECT top{x, rect.top, x + 1, rect.top + 1};
        RECT bottom{x, rect.bottom - 1, x + 1, rect.bottom};
        InvertRect(dc, &top);
        InvertRect(dc, &bottom);
    }
    // Starts two rows down and stops before the last row, because inverting a pixel twice would
    // restore it and leave gaps at the corners. For a 7 x 7 square the rows dot 0, 2, 4 and 6, and
    // the sides add only 2 and 4.
    for (int y = rect.top + 2; y < rect.bottom - 1; y += 2) {
        RECT left{rect.left, y, rect.left + 1, y + 1};
        RECT right{rect.right - 1, y, rect.right, y + 1};
        InvertRect(dc, &left);
        InvertRect(dc, &right);
    }
}

void PaintPushButton(HDC dc, const RECT& rect, const std::string& text, const ButtonLook& look) {
    RECT face = rect;
    // The dark outline takes one pixel on each side, and everything after it is laid out in the
    // smaller face. A default button of 75 x 23 has its face at 1,1 to 74,22 and its text area at
    // 3,3 to 72,20.
    if (look.isDefault || look.focused) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_3DDKSHADOW));
        face = Shrunk(face, 1);
    }
    FillColour(dc, face, COLOR_BTNFACE);
    if (look.pressed) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        Bevel(dc, face, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
        Bevel(dc, Shrunk(face, 1), COLOR_3DLIGHT, COLOR_BTNSHADOW);
    }
    RECT textRect = Shrunk(face, 2);
    // The caption shifts with the press, while the focus rectangle below stays where it is.
    if (look.pressed) {
        OffsetRect(&textRect, 1, 1);
    }
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | (look.showPrefix ? 0 : DT_NOPREFIX);
    DrawLabel(dc, text, textRect, format, look.disabled, GetSysColor(COLOR_BTNTEXT));
    if (look.focused) {
        PaintFocusRect(dc, Shrunk(face, 3));
    }
}

void PaintCheckBox(HDC dc, const RECT& rect, const std::string& text, const ButtonLook& look,
                   HBRUSH background, COLORREF textColour) {
    if (background) {
        FillRect(dc, &rect, background);
    }
    constexpr int kBox = 13;
    // Centres the square vertically: in a control 20 high it starts 3 pixels down and ends at 16.
    int top = rect.top + (rect.bottom - rect.top - kBox) / 2;
    RECT box{rect.left, top, rect.left + kBox, top + kBox};
    Bevel(dc, box, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    Bevel(dc, Shrunk(box, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    // Two bevels of one pixel each leave 9 x 9 of the 13 x 13 square.
    RECT inside = Shrunk(box, 2);
    FillColour(dc, inside, look.pressed || look.disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    if (look.checked) {
        // A seven-pixel tick, three pixels thick, from the left middle down and up to the right.
        int colour = look.disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
        int x = inside.left + 1;
        int y = inside.top + 3;
        for (int step = 0; step < 7; ++step) {
            // Column tops run 0, 1, 2 and then 3, 2, 1, 0 below y: at step 3 dy is 1 plus 2, at
            // step 6 it is -2 plus 2. The lowest column ends exactly at the bottom of the inside,
            // and one column stays free on either side.
            int dy = step < 3 ? step : 4 - step;
            VerticalLine(dc, x + step, y + dy + (step < 3 ? 0 : 2), y + dy + 3 + (step < 3 ? 0 : 2),
                         colour);
        }
    }
    RECT textRect{box.right + 4, rect.top, rect.right, rect.bottom};
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | (look.showPrefix ? 0 : DT_NOPREFIX);
    DrawLabel(dc, text, textRect, format, look.disabled, textColour);
    if (look.focused && !text.empty()) {
        RECT measured = textRect;
        // DT_CALCRECT measures without drawing, so the focus rectangle hugs the text instead of
        // spanning the control. It is then widened by a pixel and cut to the control's bounds.
        DrawTextA(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
        RECT focus{measured.left - 1, measured.top - 1, measured.right + 1, measured.bottom + 1};
        IntersectRect(&focus, &focus, &rect);
        PaintFocusRect(dc, focus);
    }
}

void PaintGroupBox(HDC dc, const RECT& rect, const std::string& text, bool disabled,
                   HBRUSH background, COLORREF textColour) {
    SIZE textSize{0, 0};
    GetTextExtentPoint32A(dc, text.empty() ? "X" : text.c_str(), -1, &textSize);
    // The top line runs through the middle of the caption: a text height of 13 puts it 6 pixels
    // down.
    int lineY = rect.top + textSize.cy / 2;
    RECT frame{rect.left, lineY, rect.right, rect.bottom};
    // Etched: a shadow frame and a highlight frame one pixel in and down.
    RECT outer{frame.left, frame.top, frame.right - 1, frame.bottom - 1};
    FrameRect(dc, &outer, GetSysColorBrush(COLOR_BTNSHADOW));
    RECT inner{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
    HorizontalLine(dc, inner.left, inner.right - 1, inner.top, COLOR_BTNHIGHLIGHT);
    VerticalLine(dc, inner.left, inner.top, inner.bottom - 1, COLOR_BTNHIGHLIGHT);
    HorizontalLine(dc, frame.left, frame.right, frame.bottom - 1, COLOR_BTNHIGHLIGHT);
    VerticalLine(dc, frame.right - 1, frame.top, frame.bottom, COLOR_BTNHIGHLIGHT);
    if (text.empty()) {
        return;
    }
    // The label begins 8 pixels in, with 2 pixels of padding on each side: text 40 wide gives a
    // label from 8 to 52 and letters from 10. Filling it after the frame is what cuts the gap in
    // the line.
    RECT label{rect.left + 8, rect.top, rect.left + 8 + textSize.cx + 4, rect.top + textSize.cy};
    if (label.right > rect.right) {
        label.right = rect.right;
    }
    if (background) {
        FillRect(dc, &label, background);
    }
    RECT textRect{label.left + 2, label.top, label.right, label.bottom};
    DrawLabel(dc, text, textRect, DT_LEFT | DT_SINGLELINE, disabled, textColour);
}

void PaintStaticText(HDC dc, const RECT& rect, const std::string& text, UINT format,
                     HBRUSH background, COLORREF textColour, bool disabled) {
    if (background) {
        FillRect(dc, &rect, background);
    }
    // A null brush leaves the pixels already there, and the text goes straight over them.
    RECT textRect = rect;
    DrawLabel(dc, text, textRect, format, disabled, textColour);
}

void PaintEditField(HDC dc, const RECT& rect, const EditLook& look, HBRUSH background,
                    COLORREF textColour) {
    FillRect(dc, &rect, background);
    TextStateScope scope(dc);
    SetBkMode(dc, TRANSPARENT);
    SIZE cell{0, 0};
    // One digit supplies the line height, so the selection and caret keep their height when the
    // field is empty.
    GetTextExtentPoint32A(dc, "0", 1, &cell);
    int top = rect.top + 1;
    if (look.selectionRight > look.selectionLeft) {
        RECT selection{look.selectionLeft, top, look.selectionRight, top + cell.cy};
        // A selection that runs past the field is cut to its bounds.
        IntersectRect(&selection, &selection, &rect);
        FillColour(dc, selection, COLOR_HIGHLIGHT);
    }
    SetTextColor(dc, look.disabled ? GetSysColor(COLOR_GRAYTEXT) : textColour);
    RECT clip = rect;
    ExtTextOutA(dc, look.textX, top, ETO_CLIPPED, &clip, look.text.c_str(),
                static_cast<UINT>(look.text.size()), nullptr);
    if (look.selectionRight > look.selectionLeft) {
        // Selected text again in the highlight text colour, clipped to the selection.
        RECT selection{look.selectionLeft, top, look.selectionRight, top + cell.cy};
        IntersectRect(&selection, &selection, &rect);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        // The whole string is drawn again from the same textX, so its letters land on the same
        // pixels and only the clip limits the colour. With a selection from 20 to 50, a letter
        // crossing 50 changes colour there.
        ExtTextOutA(dc, look.textX, top, ETO_CLIPPED, &selection, look.text.c_str(),
                    static_cast<UINT>(look.text.size()), nullptr);
    }
    // Drawn last so that nothing covers it, and skipped when scrolled out of the field.
    if (look.caretX >= rect.left && look.caretX < rect.right) {
        RECT caret{look.caretX, top, look.caretX + 1, std::min<LONG>(top + cell.cy, rect.bottom)};
        FillColour(dc, caret, COLOR_WINDOWTEXT);
    }
}
