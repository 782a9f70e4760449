/*
 * Merges a script and the files it includes into one flat run of tokens and carries out the
 * preprocessor lines on the way. Pull reads from the lexer on top of a stack: including a script
 * file pushes a lexer, and reaching its end pops it. Headers never join that stack; they are read
 * to their end at once and only change the symbols. Peek and Next keep one token of look-ahead, so
 * a directive takes effect when the token after it is pulled. Files are opened through ReadFile,
 * which records each one.
 */
#include "tools/rc/token_stream.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool IsHeader(const std::string& path) {
    const std::string extension = fs::path(path).extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".hh";
}

// Sets `end` to the index just past the word, so the caller can cut off the rest. Quotes, `<` and
// `(` also end a word, so `include"a.h"` still yields `include`. A blank line gives an empty word
// and `end` at the text's size.
std::string FirstWord(const std::string& text, std::size_t& end) {
    std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) {
        end = text.size();
        return {};
    }
    end = text.find_first_of(" \t\r\"<(", start);
    if (end == std::string::npos) {
        end = text.size();
    }
    return text.substr(start, end - start);
}

} // namespace

TokenStream::TokenStream(const std::string& path, std::vector<std::string> includeDirs)
    : m_includeDirs(std::move(includeDirs)) {
    const SourcePosition where{path, 0};
    m_lexers.push_back(std::make_unique<ScriptLexer>(path, ReadFile(path, where)));
}

std::string TokenStream::ReadFile(const std::string& path, const SourcePosition& where) {
    // Binary mode keeps the bytes unchanged, which matters because images and raw data are read
    // through here as well as text.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw CompileError(where, "cannot open '" + path + "'");
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Recorded only after a successful open. A file read twice is listed twice.
    m_files.push_back(path);
    return text.str();
}

// The first match wins: beside the naming file, then the include folders in their given order. An
// absolute path is tried only as it stands. An empty result means not found, which ResolveFile
// turns into an error.
std::string TokenStream::Resolve(const std::string& name, const std::string& from) const {
    if (fs::path(name).is_absolute()) {
        return fs::exists(name) ? name : std::string();
    }
    const fs::path beside = fs::path(from).parent_path() / name;
    if (fs::exists(beside)) {
        return beside.lexically_normal().string();
    }
    for (const std::string& dir : m_includeDirs) {
        const fs::path candidate = fs::path(dir) / name;
        if (fs::exists(candidate)) {
            return candidate.lexically_normal().string();
        }
    }
    return {};
}

std::string TokenStream::ResolveFile(const std::string& name, const SourcePosition& where) {
    const std::string path = Resolve(name, where.file);
    if (path.empty()) {
        throw CompileError(where, "file '" + name + "' not found");
    }
    return path;
}

// The reference is to the stream's own look-ahead token, whose content changes when a later call
// pulls a new one. Callers that read on must copy what they need first.
const Token& TokenStream::Peek() {
    if (!m_hasPeeked) {
        m_peeked = Pull();
        m_hasPeeked = true;
    }
    return m_peeked;
}

Token TokenStream::Next() {
    Peek();
    // Only the flag is cleared. The token stays in m_peeked to be returned, and the next Peek
    // pulls a fresh one over it.
    m_hasPeeked = false;
    return m_peeked;
}

Token TokenStream::Pull() {
    for (;;) {
        Token token = m_lexers.back()->Next();
        if (token.kind == TokenKind::Directive) {
            Directive(token, false);
            // Goes back to the top because the directive may have pushed a new lexer, whose tokens
            // must come before the rest of this file.
            continue;
        }
        // The end of an included file is hidden and reading resumes after the #include. Only the
        // end of the outermost script reaches the caller.
        if (token.kind == TokenKind::End && m_lexers.size() > 1) {
            m_lexers.pop_back();
            continue;
        }
        // Names defined as numbers pass through as identifiers and are looked up later by the
        // evaluator. A replaced token keeps the position where the name was used.
        if (token.kind == TokenKind::Identifier) {
            // A name defined as a string stands for that string wherever it is used.
            if (auto text = m_symbols.Text(token.text)) {
                token.kind = TokenKind::String;
                token.text = *text;
            }
        }
        return token;
    }
}

void TokenStream::Directive(const Token& token, bool inHeader) {
    std::size_t end = 0;
    const std::string word = FirstWord(token.text, end);
    const std::string rest = token.text.substr(end);
    if (word == "include") {
        Include(rest, token.where, inHeader);
    } else if (word == "define") {
        Define(rest, token.where, inHeader);
    } else if (word == "undef") {
        std::size_t nameEnd = 0;
        m_symbols.Undefine(FirstWord(rest, nameEnd));
    } else if (word == "pragma" || inHeader) {
        // Pragmas change nothing here; a header's other lines are C++'s business.
    } else {
        throw CompileError(token.where, "unsupported preprocessor line '#" + word + "'");
    }
}

// Quoted names are resolved against the file holding the #include line. Headers are read on the
// spot, while other files are only queued on the stack, which is why a header, read outside that
// stack, cannot include them.
void TokenStream::Include(const std::string& rest, const SourcePosition& where, bool inHeader) {
    const std::size_t open = rest.find_first_of("\"<");
    if (open == std::string::npos) {
        throw CompileError(where, "#include needs a file name in quotes");
    }
    if (rest[open] == '<') {
        return; // a system header: nothing of it is for resource scripts
    }
    const std::size_t close = rest.find('"', open + 1);
    if (close == std::string::npos) {
        throw CompileError(where, "#include file name is not closed");
    }
    const std::string name = rest.substr(open + 1, close - open - 1);
    const std::string path = ResolveFile(name, where);
    if (IsHeader(path)) {
        ReadHeader(path);
    } else if (inHeader) {
        throw CompileError(where, "a header may include only headers");
    } else {
        m_lexers.push_back(std::make_unique<ScriptLexer>(path, ReadFile(path, where)));
    }
}

void TokenStream::Define(const std::string& rest, const SourcePosition& where, bool inHeader) {
    // The rest of the line gets a lexer of its own, so the end of the line is the end of the
    // definition.
    ScriptLexer lexer(where.file, rest, inHeader);
    Token name = lexer.Next();
    if (name.kind != TokenKind::Identifier) {
        throw CompileError(where, "#define needs a name");
    }
    // "NAME(" right after the name is a function-like macro, which scripts do not need.
    const std::size_t nameEnd = rest.find(name.text) + name.text.size();
    // The parenthesis must touch the name: `A(x)` is a macro with parameters, while `A (1+2)`
    // defines A as 3.
    if (nameEnd < rest.size() && rest[nameEnd] == '(') {
        if (inHeader) {
            return;
        }
        throw CompileError(where, "function-like macro '" + name.text + "' is not supported");
    }
    std::vector<Token> tokens;
    for (Token token = lexer.Next(); token.kind != TokenKind::End; token = lexer.Next()) {
        // Gives each token the directive's line, since this lexer saw only a piece of the file.
        token.where.line = where.line;
        tokens.push_back(std::move(token));
    }
    // A name with nothing after it is stored with no tokens: Has reports it as defined, but asking
    // for its value throws.
    m_symbols.Define(name.text, std::move(tokens), where);
}

void TokenStream::ReadHeader(const std::string& path) {
    // The path is entered before the header is read, so headers that include each other do not
    // loop. The canonical form makes different spellings of one path count as the same header.
    if (!m_headersRead.insert(fs::weakly_canonical(path).string()).second) {
        return;
    }
    ScriptLexer lexer(path, ReadFile(path, SourcePosition{path, 0}), true);
    for (Token token = lexer.Next(); token.kind != TokenKind::End; token = lexer.Next()) {
        if (token.kind == TokenKind::Directive) {
            Directive(token, true);
        } else if (token.IsKeyword("constexpr")) {
            ReadConstant(lexer);
        }
    }
}

// After `constexpr`: a type, a name, '=' and an expression up to ';'. Anything else (a
// function, a structure) is left alone.
void TokenStream::ReadConstant(ScriptLexer& lexer) {
    // Holds the token just before the current one. In `constexpr int kA = 5;` it is `kA` when `=`
    // arrives, so the type may be any number of words.
    Token previous;
    for (Token token = lexer.Next(); token.kind != TokenKind::End; token = lexer.Next()) {
        if (token.IsPunct("=") && previous.kind == TokenKind::Identifier) {
            std::vector<Token> tokens;
            for (Token t = lexer.Next(); !t.IsPunct(";"); t = lexer.Next()) {
                // The loop condition looks only for `;`, so running out of tokens has to be caught
                // here. In that case nothing is defined.
                if (t.kind == TokenKind::End || t.kind == TokenKind::Directive) {
                    return;
                }
                tokens.push_back(std::move(t));
            }
            m_symbols.Define(previous.text, std::move(tokens), previous.where);
            return;
        }
        // These mark a function, a braced initialiser or a declaration without a value. Returning
        // hands the remaining tokens back to ReadHeader, which skips ahead to the next constexpr
        // or directive.
        if (token.IsPunct("(") || token.IsPunct("{") || token.IsPunct(";") ||
            token.kind == TokenKind::Directive) {
            return;
        }
        previous = std::move(token);
    }
}
