#pragma once

#include "tools/rc/token.h"

#include <string>

// Splits a script or header into tokens: identifiers, numbers (decimal or 0x hex, with U and
// L suffixes), strings ("..." with C escapes and "" for a quote; the bytes are kept as UTF-8),
// punctuation, and preprocessor lines. Comments in // and /* */ form are skipped.
class ScriptLexer {
public:
    // A lenient lexer (for C++ headers) turns characters scripts never use into punctuation
    // instead of refusing them.
    ScriptLexer(std::string file, std::string text, bool lenient = false);

    Token Next();
    const std::string& file() const { return m_file; }

private:
    void SkipSpaceAndComments();
    Token Directive();
    Token Number();
    Token String();
    SourcePosition Here() const { return {m_file, m_line}; }
    char Peek(std::size_t ahead = 0) const {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0';
    }

    std::string m_file;
    std::string m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    bool m_lineStart = true;
    bool m_lenient = false;
};
