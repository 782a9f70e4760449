#pragma once

#include "tools/rc/script_lexer.h"
#include "tools/rc/symbols.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// The tokens of a script with its preprocessor lines carried out:
//   #include "file"   a header (.h, .hpp) contributes only its #define lines and its
//                     `constexpr` integer constants, never its other C++; any other file is
//                     read as more script, in place
//   #define NAME ...  an object-like definition
//   #undef NAME, #pragma ...   (pragmas are ignored)
// Files are looked for beside the file that names them, then in the include folders.
class TokenStream : public TokenSource {
public:
    TokenStream(const std::string& path, std::vector<std::string> includeDirs);

    const Token& Peek() override;
    Token Next() override;
    Symbols& symbols() { return m_symbols; }
    // Every file read so far, the script first: what the output depends on.
    const std::vector<std::string>& files() const { return m_files; }
    // A file a script statement names, found beside the script or in the include folders.
    std::string ResolveFile(const std::string& name, const SourcePosition& where);
    std::string ReadFile(const std::string& path, const SourcePosition& where);

private:
    Token Pull();
    void Directive(const Token& token, bool inHeader);
    void Include(const std::string& rest, const SourcePosition& where, bool inHeader);
    void Define(const std::string& rest, const SourcePosition& where, bool inHeader);
    void ReadHeader(const std::string& path);
    void ReadConstant(ScriptLexer& lexer);
    std::string Resolve(const std::string& name, const std::string& from) const;

    std::vector<std::string> m_includeDirs;
    std::vector<std::unique_ptr<ScriptLexer>> m_lexers;
    std::set<std::string> m_headersRead;
    std::vector<std::string> m_files;
    Symbols m_symbols;
    Token m_peeked;
    bool m_hasPeeked = false;
};
