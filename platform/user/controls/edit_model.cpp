/*
 * Edits a UTF-8 string through two byte offsets, the anchor and the caret. Public calls bring
 * outside positions onto a character boundary with Clamp, and moves step from boundary to
 * boundary, so erasing between the two offsets never splits a character. Insertions and deletions
 * leave both offsets at the same place, with no selection.
 */
#include "platform/user/controls/edit_model.h"

#include <algorithm>

namespace {

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Takes the text as it is: the digits rule and the limit are checked in Insert only.
void EditModel::SetText(std::string text) {
    m_text = std::move(text);
    m_caret = m_anchor = 0;
}

// In "aé", three bytes long, position 2 is inside the second character and moves back to 1; 5 and
// -1 both give 3.
std::size_t EditModel::Clamp(long position) const {
    if (position < 0 || static_cast<std::size_t>(position) > m_text.size()) {
        return m_text.size();
    }
    std::size_t at = static_cast<std::size_t>(position);
    while (at > 0 && at < m_text.size() && IsContinuation(m_text[at])) {
        --at;
    }
    return at;
}

// The end may lie before the start, which leaves the caret on the left of the selection. With ten
// bytes of text, 0 and -1 select everything and put the caret at 10.
void EditModel::SetSelection(long start, long end) {
    if (start == -1) {
        m_anchor = m_caret;
        return;
    }
    m_anchor = Clamp(start);
    m_caret = Clamp(end);
}

std::size_t EditModel::PreviousBoundary(std::size_t position) const {
    if (position == 0) {
        return 0;
    }
    --position;
    while (position > 0 && IsContinuation(m_text[position])) {
        --position;
    }
    return position;
}

std::size_t EditModel::NextBoundary(std::size_t position) const {
    if (position >= m_text.size()) {
        return m_text.size();
    }
    ++position;
    while (position < m_text.size() && IsContinuation(m_text[position])) {
        ++position;
    }
    return position;
}

bool EditModel::Insert(const std::string& text) {
    if (m_digitsOnly && !AllDigits(text)) {
        return false;
    }
    std::size_t start = SelectionStart();
    std::size_t end = SelectionEnd();
    // The selected bytes are about to go, so they don't count. With limit 10, eight bytes of text
    // and three selected, five new bytes fit (8 - 3 + 5 = 10) and six don't.
    if (m_text.size() - (end - start) + text.size() > m_limit) {
        return false;
    }
    m_text.replace(start, end - start, text);
    m_caret = m_anchor = start + text.size();
    return true;
}

bool EditModel::DeleteBackward() {
    if (!HasSelection()) {
        if (m_caret == 0) {
            return false;
        }
        // Selects the previous character, so one erase below serves both cases.
        m_anchor = PreviousBoundary(m_caret);
    }
    std::size_t start = SelectionStart();
    m_text.erase(start, SelectionEnd() - start);
    m_caret = m_anchor = start;
    return true;
}

bool EditModel::DeleteForward() {
    if (!HasSelection()) {
        if (m_caret >= m_text.size()) {
            return false;
        }
        m_anchor = NextBoundary(m_caret);
    }
    std::size_t start = SelectionStart();
    m_text.erase(start, SelectionEnd() - start);
    m_caret = m_anchor = start;
    return true;
}

void EditModel::MoveCaret(Move move, bool extend) {
    if (!extend && HasSelection() && (move == Move::Left || move == Move::Right)) {
        // An arrow without Shift collapses the selection to its side.
        m_caret = m_anchor = move == Move::Left ? SelectionStart() : SelectionEnd();
        return;
    }
    switch (move) {
    case Move::Left:
        m_caret = PreviousBoundary(m_caret);
        break;
    case Move::Right:
        m_caret = NextBoundary(m_caret);
        break;
    case Move::Home:
        m_caret = 0;
        break;
    case Move::End:
        m_caret = m_text.size();
        break;
    }
    // Without Shift the anchor follows the caret, so Home and End also drop a selection.
    if (!extend) {
        m_anchor = m_caret;
    }
}
