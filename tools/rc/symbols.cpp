/*
 * Stores named definitions as token lists and computes integer expressions over them. Evaluator
 * has one method for each precedence level, each calling the next tighter one, and reads from any
 * TokenSource, so the same code serves the script and a stored definition. Symbols::Value runs it
 * over a definition's tokens, and Evaluator calls Symbols::Value back for names it meets, so the
 * two recurse through chains of definitions. Each definition keeps its result once computed, and a
 * flag that stops it from being entered twice.
 */
#include "tools/rc/symbols.h"

namespace {

// Past the last token it returns the end token however often it is asked, so the evaluator needs
// no bounds checks. It holds a reference to the list, which must outlive it and stay unchanged
// meanwhile.
class VectorSource : public TokenSource {
public:
    VectorSource(const std::vector<Token>& tokens, SourcePosition end)
        : m_tokens(tokens), m_end{TokenKind::End, {}, 0, false, std::move(end)} {}
    const Token& Peek() override { return m_at < m_tokens.size() ? m_tokens[m_at] : m_end; }
    Token Next() override { return m_at < m_tokens.size() ? m_tokens[m_at++] : m_end; }

private:
    const std::vector<Token>& m_tokens;
    Token m_end;
    std::size_t m_at = 0;
};

// Each binary level loops, which groups operators from the left: `10 - 3 - 2` is 5. A token that
// no level can use stays in the source for the caller to judge.
class Evaluator {
public:
    Evaluator(TokenSource& source, Symbols& symbols) : m_in(source), m_symbols(symbols) {}

    std::int64_t Or() {
        std::int64_t value = Xor();
        while (m_in.Peek().IsPunct("|")) {
            m_in.Next();
            value |= Xor();
        }
        return value;
    }
    // Public as the entry point for style terms, which must stop before `|`. Inside parentheses
    // Primary goes back to Or, so `NOT (A | B)` still works.
    std::int64_t Xor() {
        std::int64_t value = And();
        while (m_in.Peek().IsPunct("^")) {
            m_in.Next();
            value ^= And();
        }
        return value;
    }

private:
    std::int64_t And() {
        std::int64_t value = Shift();
        while (m_in.Peek().IsPunct("&")) {
            m_in.Next();
            value &= Shift();
        }
        return value;
    }
    std::int64_t Shift() {
        std::int64_t value = Add();
        while (m_in.Peek().IsPunct("<<") || m_in.Peek().IsPunct(">>")) {
            const bool left = m_in.Next().text == "<<";
            // The count is read at the level of + and -, which bind tighter, so `1 << 2 + 1`
            // shifts by 3 and gives 8.
            const std::int64_t by = Add();
            if (by < 0 || by > 31) {
                throw CompileError(m_in.Peek().where, "shift count out of range");
            }
            value = left ? Mask(value << by) : value >> by;
        }
        return value;
    }
    std::int64_t Add() {
        std::int64_t value = Multiply();
        while (m_in.Peek().IsPunct("+") || m_in.Peek().IsPunct("-")) {
            const bool plus = m_in.Next().text == "+";
            const std::int64_t rhs = Multiply();
            // Each step is cut to 32 bits, so sums wrap as they go: 0xFFFFFFFF + 1 gives 0, while
            // 0 - 1 stays -1.
            value = Mask(plus ? value + rhs : value - rhs);
        }
        return value;
    }
    std::int64_t Multiply() {
        std::int64_t value = Unary();
        while (m_in.Peek().IsPunct("*") || m_in.Peek().IsPunct("/") || m_in.Peek().IsPunct("%")) {
            const Token op = m_in.Next();
            const std::int64_t rhs = Unary();
            // Covers both / and %, and must come before the calculation, since dividing by zero is
            // undefined in C++.
            if (op.text != "*" && rhs == 0) {
                throw CompileError(op.where, "division by zero");
            }
            value = Mask(op.text == "*" ? value * rhs : op.text == "/" ? value / rhs : value % rhs);
        }
        return value;
    }
    std::int64_t Unary() {
        const Token& next = m_in.Peek();
        if (next.IsPunct("-") || next.IsPunct("~") || next.IsPunct("!") || next.IsPunct("+")) {
            const std::string op = m_in.Next().text;
            // Recurses so that operators can be stacked, as in `-~1`, which gives 2. Being below
            // Multiply, a sign applies to its operand alone.
            const std::int64_t value = Unary();
            return op == "-" ? -value : op == "~" ? Mask(~value) : op == "!" ? !value : value;
        }
        return Primary();
    }
    std::int64_t Primary() {
        Token token = m_in.Next();
        if (token.kind == TokenKind::Number) {
            return token.value;
        }
        if (token.IsPunct("(")) {
            const std::int64_t value = Or();
            if (!m_in.Next().IsPunct(")")) {
                // `token` is still the opening parenthesis, so the message points to where the
                // unclosed group starts.
                throw CompileError(token.where, "missing ')' in an expression");
            }
            return value;
        }
        if (token.kind == TokenKind::Identifier) {
            // Tested first because Symbols::Value looks the name up with at(), which would throw a
            // standard exception instead of a CompileError with a position.
            if (!m_symbols.Has(token.text)) {
                throw CompileError(token.where, "undefined symbol '" + token.text + "'");
            }
            return m_symbols.Value(token.text, token.where);
        }
        throw CompileError(token.where, "expected a number, found " + token.Describe());
    }
    // Values are 32-bit words, as the styles and ids they stand for; a negative number keeps
    // its sign so that ids such as -1 read as written.
    static std::int64_t Mask(std::int64_t value) {
        // The result lies between -0x80000000 and 0xFFFFFFFF. For example, 0x1FFFFFFFF becomes
        // 0xFFFFFFFF, and -0x80000001 is too low to keep its sign and becomes 0x7FFFFFFF.
        if (value < 0 && value >= -0x80000000ll) {
            return value;
        }
        return value & 0xFFFFFFFFll;
    }

    TokenSource& m_in;
    Symbols& m_symbols;
};

} // namespace

void Symbols::Define(const std::string& name, std::vector<Token> tokens,
                     const SourcePosition& where) {
    // Replaces an earlier definition whole, including its stored result. Nothing is evaluated yet,
    // so the tokens may use names that are defined later.
    m_definitions[name] = Definition{std::move(tokens), where, false, std::nullopt};
}

// The name must exist, so callers check Has first. The reference stays valid through nested calls
// because evaluation neither adds nor removes definitions.
std::int64_t Symbols::Value(const std::string& name, const SourcePosition& use) {
    Definition& definition = m_definitions.at(name);
    if (definition.value) {
        return *definition.value;
    }
    if (definition.evaluating) {
        throw CompileError(use, "symbol '" + name + "' is defined in terms of itself");
    }
    // With A defined as `B + 1` and B as `A`, asking for A asks for B, which asks for A again and
    // finds this flag set, instead of recursing without end.
    definition.evaluating = true;
    try {
        VectorSource source(definition.tokens, definition.where);
        Evaluator evaluator(source, *this);
        const std::int64_t value = evaluator.Or();
        // Catches leftovers: in a definition `5 6` the evaluator stops after 5. An empty
        // definition fails earlier, when Primary finds no number.
        if (source.Peek().kind != TokenKind::End) {
            throw CompileError(definition.where, "'" + name + "' is not an integer expression");
        }
        definition.evaluating = false;
        definition.value = value;
        return value;
    } catch (const CompileError& error) {
        // Cleared on failure too, or the next use would be reported as a self-reference. The new
        // error moves to the place of use, and each definition on the way adds its own name to the
        // message.
        definition.evaluating = false;
        throw CompileError(use, "cannot use '" + name + "': " + error.what());
    }
}

std::optional<std::string> Symbols::Text(const std::string& name) const {
    auto found = m_definitions.find(name);
    // Exactly one string token counts. A definition of two strings side by side, or a string in
    // parentheses, gives nullopt.
    if (found == m_definitions.end() || found->second.tokens.size() != 1 ||
        found->second.tokens[0].kind != TokenKind::String) {
        return std::nullopt;
    }
    return found->second.tokens[0].text;
}

std::int64_t EvaluateExpression(TokenSource& source, Symbols& symbols) {
    return Evaluator(source, symbols).Or();
}

std::int64_t EvaluateXorExpression(TokenSource& source, Symbols& symbols) {
    return Evaluator(source, symbols).Xor();
}
