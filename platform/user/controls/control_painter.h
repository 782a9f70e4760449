#pragma once

// How the standard controls look: one painter for all of them, in the system colours. The
// controls' state machines decide what state to show; these functions only draw it, so the
// look can change without touching behaviour. Every function draws inside `rect` (client
// coordinates) with the context's current font and leaves the context's colours, modes and
// selections as it found them.

#include "platform/base/win_types.h"

#include <string>

struct ButtonLook {
    bool pressed = false;
    bool focused = false;
    bool isDefault = false;
    bool disabled = false;
    bool checked = false;
    bool showPrefix = true;
};

// A raised push button: face, 3D border (sunken while pressed), centred text, a dotted focus
// rectangle inside when focused, and a black outer line for the default button.
void PaintPushButton(HDC dc, const RECT& rect, const std::string& text, const ButtonLook& look);
// A 13 x 13 check box square with its tick, and the text to its right; `background` fills the
// control first unless the control is transparent (null).
void PaintCheckBox(HDC dc, const RECT& rect, const std::string& text, const ButtonLook& look,
                   HBRUSH background, COLORREF textColour);
// An etched frame with its text over the top line, from a background-filled gap.
void PaintGroupBox(HDC dc, const RECT& rect, const std::string& text, bool disabled,
                   HBRUSH background, COLORREF textColour);
// Text inside `rect` with the given DrawText format; the background is filled with `background`
// unless it is null (transparent background mode is then used).
void PaintStaticText(HDC dc, const RECT& rect, const std::string& text, UINT format,
                     HBRUSH background, COLORREF textColour, bool disabled);

struct EditLook {
    std::string text;      // what is shown (already cut to the field's scroll position)
    int textX = 0;         // left of the text in client coordinates
    int selectionLeft = 0; // pixel span of the selection, equal when none
    int selectionRight = 0;
    int caretX = -1; // -1: no caret
    bool disabled = false;
};
// The field: background brush, the text, the selection in highlight colours, the caret as a
// one-pixel line of the text's height.
void PaintEditField(HDC dc, const RECT& rect, const EditLook& look, HBRUSH background,
                    COLORREF textColour);
// The dotted focus rectangle.
void PaintFocusRect(HDC dc, const RECT& rect);
