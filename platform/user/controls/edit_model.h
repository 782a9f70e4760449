#pragma once

// The text of a single-line edit with its caret and selection, apart from any window: what
// typing, deleting and moving do. Positions are byte offsets into the UTF-8 text, always on a
// character boundary; the selection runs between the anchor and the caret.

#include <cstddef>
#include <string>

class EditModel {
public:
    void SetText(std::string text);
    const std::string& Text() const { return m_text; }

    std::size_t Caret() const { return m_caret; }
    std::size_t SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    std::size_t SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    // Out-of-range positions are clamped; end -1 means the end of the text, start -1 removes
    // the selection and keeps the caret.
    void SetSelection(long start, long end);

    // Replaces the selection with the text; false (and no change) when the field refuses it:
    // digits only, or past the limit.
    bool Insert(const std::string& text);
    // Backspace and Delete: the selection, else the character before or after the caret.
    bool DeleteBackward();
    bool DeleteForward();

    enum class Move { Left, Right, Home, End };
    // Moves the caret; with `extend` the anchor stays, so the selection grows or shrinks.
    void MoveCaret(Move move, bool extend);

    void SetDigitsOnly(bool digitsOnly) { m_digitsOnly = digitsOnly; }
    void SetLimit(std::size_t limit) { m_limit = limit; }

private:
    std::size_t PreviousBoundary(std::size_t position) const;
    std::size_t NextBoundary(std::size_t position) const;
    std::size_t Clamp(long position) const;

    std::string m_text;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    bool m_digitsOnly = false;
    std::size_t m_limit = 30000;
};
