#pragma once

#include "tools/rc/token.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Names defined by #define in scripts and headers, and by `constexpr` constants in the C++
// headers a script includes. A definition is kept as tokens and evaluated when first used,
// so a header may hold constants the scripts never use in forms the compiler cannot read.
class Symbols {
public:
    void Define(const std::string& name, std::vector<Token> tokens, const SourcePosition& where);
    void Undefine(const std::string& name) { m_definitions.erase(name); }
    bool Has(const std::string& name) const { return m_definitions.count(name) != 0; }
    // The integer value of a name; throws when it is not an integer expression or refers to
    // itself. `use` is where the name was used, for the message.
    std::int64_t Value(const std::string& name, const SourcePosition& use);
    // The text of a name defined as a single string, else nullopt.
    std::optional<std::string> Text(const std::string& name) const;

private:
    struct Definition {
        std::vector<Token> tokens;
        SourcePosition where;
        bool evaluating = false;
        std::optional<std::int64_t> value;
    };
    std::map<std::string, Definition> m_definitions;
};

// Anything tokens can be read from one at a time: the script, or a definition's tokens.
class TokenSource {
public:
    virtual ~TokenSource() = default;
    virtual const Token& Peek() = 0;
    virtual Token Next() = 0;
};

// A C-style integer expression: numbers, names, parentheses, unary - ~ ! +, and the binary
// operators * / % + - << >> & ^ |, with C's precedence.
std::int64_t EvaluateExpression(TokenSource& source, Symbols& symbols);
// The same without the | level, so that the style expressions of the scripts can read
// `A | NOT B` term by term.
std::int64_t EvaluateXorExpression(TokenSource& source, Symbols& symbols);
