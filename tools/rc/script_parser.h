#pragma once

#include "tools/rc/compiled_resource.h"
#include "tools/rc/token_stream.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads the statements of a resource script:
//   name DIALOG|DIALOGEX x, y, cx, cy  [STYLE|EXSTYLE|CAPTION|FONT|MENU|CLASS ...]  BEGIN controls
//   END name MENU|MENUEX  BEGIN POPUP/MENUITEM ... END STRINGTABLE BEGIN id "text" ... END name
//   ICON|CURSOR|BITMAP "file" name RCDATA "file"  or  name RCDATA BEGIN words, 1234L dwords,
//   "texts" END name TYPE "file"  or  BEGIN ... END, with TYPE a quoted name or a number (custom
//   types) name ACCELERATORS BEGIN event, id [, VIRTKEY|ASCII, SHIFT, CONTROL, ALT, NOINVERT] END
//   name TOOLBAR width, height BEGIN BUTTON id | SEPARATOR END
//   name VERSIONINFO fixed fields BEGIN BLOCK "StringFileInfo" ... BLOCK "VarFileInfo" END
//   LANGUAGE primary, sub   (accepted; the programs have one language)
// BEGIN and END may be written { and }. Memory options (DISCARDABLE, MOVEABLE, PURE, ...)
// after a type are accepted and ignored.
class ScriptParser {
public:
    explicit ScriptParser(TokenStream& in) : m_in(in) {}

    std::vector<CompiledResource> Parse();

    // Helpers shared by the statement readers.
    TokenStream& in() { return m_in; }
    Token Expect(TokenKind kind, const char* what);
    void ExpectPunct(const char* punct);
    bool AcceptPunct(const char* punct);
    bool AcceptKeyword(const char* word);
    void ExpectBegin();
    bool AcceptEnd();
    std::int64_t Number();
    std::int64_t NumberInRange(std::int64_t low, std::int64_t high, const char* what);
    std::string Text();
    // A style expression: `A | B | NOT C`, starting from the given defaults; NOT clears bits.
    std::uint32_t Style(std::uint32_t defaults);
    ResourceKey Key(const Token& token);
    std::vector<std::uint8_t> FileBytes(const Token& nameToken);
    void SkipMemoryOptions();

private:
    void Statement(std::vector<CompiledResource>& out);
    void StringTable(std::vector<CompiledResource>& out);
    void Add(std::vector<CompiledResource>& out, CompiledResource resource);

    TokenStream& m_in;
};

// The statement readers, one per kind (each in its own file). They start after the type
// keyword and return the resource's bytes.
std::vector<std::uint8_t> ParseDialog(ScriptParser& parser);
std::vector<std::uint8_t> ParseMenu(ScriptParser& parser, bool extended);
std::vector<std::uint8_t> ParseAccelerators(ScriptParser& parser);
std::vector<std::uint8_t> ParseToolbar(ScriptParser& parser);
std::vector<std::uint8_t> ParseVersionInfo(ScriptParser& parser);
std::vector<std::uint8_t> ParseInlineData(ScriptParser& parser);
