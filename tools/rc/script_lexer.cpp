/*
 * Cuts the text into tokens, one for each call of Next. The methods share the cursor m_at and keep
 * m_line in step with it for error positions. Next skips space and comments, then looks at one or
 * two characters to choose Directive, Number or String, which expect the cursor on the first
 * character of their token. Peek gives '\0' past the end, so loops that accept only certain
 * characters stop there without a bounds test. Malformed input throws CompileError.
 */
#include "tools/rc/script_lexer.h"

#include <cctype>
#include <strings.h>

// Ignores case, and only identifiers match: the quoted string "END" is not the keyword END.
bool Token::IsKeyword(const char* word) const {
    return kind == TokenKind::Identifier && strcasecmp(text.c_str(), word) == 0;
}

// A number is shown by value and not as written, so 0x10 is reported as 16.
std::string Token::Describe() const {
    switch (kind) {
    case TokenKind::End:
        return "the end of the file";
    case TokenKind::String:
        return "the string \"" + text + "\"";
    case TokenKind::Number:
        return "the number " + std::to_string(value);
    case TokenKind::Directive:
        return "#" + text;
    default:
        return "'" + text + "'";
    }
}

ScriptLexer::ScriptLexer(std::string file, std::string text, bool lenient)
    : m_file(std::move(file)), m_text(std::move(text)), m_lenient(lenient) {
    // A UTF-8 byte order mark at the start is not part of the script.
    if (m_text.rfind("\xEF\xBB\xBF", 0) == 0) {
        // m_lineStart stays true, so a directive may follow the mark directly.
        m_at = 3;
    }
}

void ScriptLexer::SkipSpaceAndComments() {
    while (m_at < m_text.size()) {
        const char c = Peek();
        if (c == '\n') {
            ++m_line;
            ++m_at;
            // Only a newline outside comments sets this. One inside a block comment is just
            // counted, so a # after a comment that began behind other tokens does not open a
            // directive.
            m_lineStart = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++m_at;
        } else if (c == '/' && Peek(1) == '/') {
            // Stops at the newline and leaves it to the first branch, which counts it.
            while (m_at < m_text.size() && Peek() != '\n') {
                ++m_at;
            }
        } else if (c == '/' && Peek(1) == '*') {
            // Kept so that the error names the line where the comment opens and not the end of the
            // file.
            const SourcePosition start = Here();
            m_at += 2;
            while (m_at < m_text.size() && !(Peek() == '*' && Peek(1) == '/')) {
                m_line += Peek() == '\n' ? 1 : 0;
                ++m_at;
            }
            if (m_at >= m_text.size()) {
                throw CompileError(start, "comment is not closed");
            }
            m_at += 2;
        } else {
            return;
        }
    }
}

Token ScriptLexer::Next() {
    SkipSpaceAndComments();
    Token token;
    token.where = Here();
    // The cursor does not move at the end, so further calls return the same token.
    if (m_at >= m_text.size()) {
        return token;
    }
    const char c = Peek();
    // A # later in a line falls through to the punctuation test, where a strict lexer refuses it
    // and a lenient one returns it as punctuation.
    if (c == '#' && m_lineStart) {
        return Directive();
    }
    m_lineStart = false;
    if (std::isdigit(static_cast<unsigned char>(c))) {
        return Number();
    }
    // Must come before the identifier test, which would otherwise take the L of L"..." as a name.
    if (c == '"' || (c == 'L' && Peek(1) == '"')) {
        return String();
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        const std::size_t start = m_at;
        while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') {
            ++m_at;
        }
        token.kind = TokenKind::Identifier;
        token.text = m_text.substr(start, m_at - start);
        return token;
    }
    // Pairs are tried before single characters, so "<<" is one token and not two.
    if ((c == '<' && Peek(1) == '<') || (c == '>' && Peek(1) == '>') ||
        (c == ':' && Peek(1) == ':')) {
        token.kind = TokenKind::Punct;
        token.text = m_text.substr(m_at, 2);
        m_at += 2;
        return token;
    }
    static const std::string punctuation = ",|{}()+-~&!^*/%;=<>:.[]?";
    if (punctuation.find(c) != std::string::npos || m_lenient) {
        token.kind = TokenKind::Punct;
        token.text = std::string(1, c);
        ++m_at;
        return token;
    }
    throw CompileError(token.where, std::string("unexpected character '") + c + "'");
}

// The text is the rest of the line without the #, so "#define A 1" gives "define A 1". The closing
// newline stays unread, and skipping it marks the next line start.
Token ScriptLexer::Directive() {
    Token token;
    token.kind = TokenKind::Directive;
    token.where = Here();
    ++m_at;
    // A directive runs to the end of its line; a backslash at the end continues it.
    while (m_at < m_text.size() && Peek() != '\n') {
        // The joint becomes a space so that the words on both sides stay apart. The line is
        // counted here because SkipSpaceAndComments never sees this newline.
        if (Peek() == '\\' && Peek(1) == '\n') {
            m_at += 2;
            ++m_line;
            token.text += ' ';
            continue;
        }
        if (Peek() == '/' && Peek(1) == '/') {
            while (m_at < m_text.size() && Peek() != '\n') {
                ++m_at;
            }
            break;
        }
        token.text += Peek();
        ++m_at;
    }
    return token;
}

// For "0x1FL" the base is 16 and the value goes 1, then 1 * 16 + 15 = 31, with isLong set by the
// suffix. A leading zero does not mean octal: "019" is 19.
Token ScriptLexer::Number() {
    Token token;
    token.kind = TokenKind::Number;
    token.where = Here();
    const std::size_t start = m_at;
    int base = 10;
    if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
        base = 16;
        m_at += 2;
    }
    std::uint64_t value = 0;
    bool any = false;
    while (std::isxdigit(static_cast<unsigned char>(Peek()))) {
        const char d = Peek();
        const int digit = std::isdigit(static_cast<unsigned char>(d))
                              ? d - '0'
                              : std::tolower(static_cast<unsigned char>(d)) - 'a' + 10;
        // Hex digits are scanned in either base, so "12A" stops here at the A and is then refused
        // as malformed.
        if (digit >= base) {
            break;
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Tested after each digit, so the value is at most 0xFFFFFFFF before the next
        // multiplication and cannot overflow 64 bits.
        if (value > 0xFFFFFFFFull) {
            throw CompileError(token.where, "number does not fit in 32 bits");
        }
        any = true;
        ++m_at;
    }
    while (Peek() == 'L' || Peek() == 'l' || Peek() == 'U' || Peek() == 'u') {
        token.isLong = token.isLong || Peek() == 'L' || Peek() == 'l';
        ++m_at;
    }
    // Refuses "0x" without digits and a number that runs into a name, such as "12px". The message
    // includes the character that stopped the scan.
    if (!any || std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') {
        throw CompileError(token.where,
                           "malformed number '" + m_text.substr(start, m_at - start + 1) + "'");
    }
    token.value = static_cast<std::int64_t>(value);
    token.text = m_text.substr(start, m_at - start);
    return token;
}

Token ScriptLexer::String() {
    Token token;
    token.kind = TokenKind::String;
    token.where = Here();
    if (Peek() != '"') {
        ++m_at; // the L of a wide string: every string is UTF-8 here
    }
    ++m_at;
    for (;;) {
        if (m_at >= m_text.size() || Peek() == '\n') {
            throw CompileError(token.where, "string is not closed on its line");
        }
        const char c = Peek();
        if (c == '"') {
            // "say ""hi""" gives say "hi"; a quote not followed by another ends the string.
            if (Peek(1) == '"') { // "" stands for one quote, as in resource scripts
                token.text += '"';
                m_at += 2;
                continue;
            }
            ++m_at;
            return token;
        }
        if (c != '\\') {
            token.text += c;
            ++m_at;
            continue;
        }
        const char e = Peek(1);
        // Steps over the backslash and its letter together, so an escaped quote is never seen as
        // the end of the string.
        m_at += 2;
        switch (e) {
        case 'n':
            token.text += '\n';
            break;
        case 't':
            token.text += '\t';
            break;
        case 'r':
            token.text += '\r';
            break;
        case 'a':
            token.text += '\a';
            break;
        case '0':
            // The zero byte becomes part of the text, so its length must come from size() and not
            // from strlen.
            token.text += '\0';
            break;
        case '\\':
            token.text += '\\';
            break;
        case '"':
            token.text += '"';
            break;
        default:
            throw CompileError(Here(), std::string("unknown escape '\\") + e + "' in a string");
        }
    }
}
