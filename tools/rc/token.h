#pragma once

#include "tools/rc/compile_error.h"

#include <cstdint>
#include <string>

enum class TokenKind {
    Identifier,
    Number,
    String,
    Punct,     // one of , | { } ( ) + - ~ & ! ^ * / % ; = < > << >> :
    Directive, // a line starting with #: text holds the rest of the line
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // identifier, punctuation, directive line, or the string's UTF-8 bytes
    std::int64_t value = 0;
    bool isLong = false; // a number with the L suffix: a DWORD in RCDATA
    SourcePosition where;

    bool Is(TokenKind k, const char* t) const { return kind == k && text == t; }
    bool IsPunct(const char* t) const { return Is(TokenKind::Punct, t); }
    // Keywords of the scripts are matched without regard to case, as resource scripts do.
    bool IsKeyword(const char* word) const;
    std::string Describe() const;
};
