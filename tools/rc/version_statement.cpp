/*
 * Parses a version statement: the fixed fields first, in any order, then a body of StringFileInfo
 * and VarFileInfo blocks. Everything gathers in one VersionTemplate, which is serialized once the
 * outer END is reached. The block helpers start just after the block's name and consume its END
 * themselves, so the outer loop always resumes at the next BLOCK or its own END.
 */
#include "platform/base/version_template.h"
#include "tools/rc/script_parser.h"

namespace {

// A comma is demanded before every part but the first, so "1, 2, 3, 4" fills parts[0] to parts[3].
// A shorter list is not padded with zeros.
void FourParts(ScriptParser& p, std::array<WORD, 4>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            p.ExpectPunct(",");
        }
        parts[i] = static_cast<WORD>(p.NumberInRange(0, 0xFFFF, "version part"));
    }
}

// Handles at most one field a call; false means the next token starts none of them. A field given
// twice keeps its later value.
bool FixedField(ScriptParser& p, VersionTemplate& version) {
    if (p.AcceptKeyword("FILEVERSION")) {
        FourParts(p, version.fileVersion);
    } else if (p.AcceptKeyword("PRODUCTVERSION")) {
        FourParts(p, version.productVersion);
    } else if (p.AcceptKeyword("FILEFLAGSMASK")) {
        version.fileFlagsMask = static_cast<DWORD>(p.Style(0));
    } else if (p.AcceptKeyword("FILEFLAGS")) {
        version.fileFlags = static_cast<DWORD>(p.Style(0));
    } else if (p.AcceptKeyword("FILEOS")) {
        version.fileOs = static_cast<DWORD>(p.Style(0));
    } else if (p.AcceptKeyword("FILETYPE")) {
        version.fileType = static_cast<DWORD>(p.Style(0));
    } else if (p.AcceptKeyword("FILESUBTYPE")) {
        version.fileSubtype = static_cast<DWORD>(p.Style(0));
    } else {
        return false;
    }
    return true;
}

void ExpectKeyword(ScriptParser& p, const char* word) {
    const Token token = p.in().Next();
    if (!token.IsKeyword(word)) {
        throw CompileError(token.where,
                           std::string("expected ") + word + ", found " + token.Describe());
    }
}

// Tables and their values are appended in script order, and a repeated language or key is kept as
// a further entry.
void StringFileInfo(ScriptParser& p, VersionTemplate& version) {
    p.ExpectBegin();
    while (!p.AcceptEnd()) {
        ExpectKeyword(p, "BLOCK");
        VersionStringTable table;
        table.language = p.Text();
        p.ExpectBegin();
        while (!p.AcceptEnd()) {
            ExpectKeyword(p, "VALUE");
            std::string key = p.Text();
            p.ExpectPunct(",");
            // The key was read into a variable beforehand because the comma lies between it and
            // the value, and the order in which arguments are evaluated is not fixed.
            table.values.emplace_back(std::move(key), p.Text());
        }
        version.tables.push_back(std::move(table));
    }
}

void VarFileInfo(ScriptParser& p, VersionTemplate& version) {
    p.ExpectBegin();
    while (!p.AcceptEnd()) {
        ExpectKeyword(p, "VALUE");
        const Token name = p.in().Next();
        if (name.kind != TokenKind::String || name.text != "Translation") {
            throw CompileError(name.where, "VarFileInfo holds only the \"Translation\" value");
        }
        // One VALUE can carry several pairs: "Translation", 1033, 1200, 1031, 1200 adds two. Each
        // language needs its code page, and the first token that is not a comma ends the list.
        while (p.AcceptPunct(",")) {
            const auto language = static_cast<WORD>(p.NumberInRange(0, 0xFFFF, "language"));
            p.ExpectPunct(",");
            const auto codePage = static_cast<WORD>(p.NumberInRange(0, 0xFFFF, "code page"));
            version.translations.emplace_back(language, codePage);
        }
    }
}

} // namespace

std::vector<std::uint8_t> ParseVersionInfo(ScriptParser& p) {
    VersionTemplate version;
    // FixedField does all the work, so the body is empty. The first token that is no fixed field
    // has to open the body, and none of these fields is accepted after that.
    while (FixedField(p, version)) {
    }
    p.ExpectBegin();
    while (!p.AcceptEnd()) {
        ExpectKeyword(p, "BLOCK");
        const Token block = p.in().Next();
        if (block.kind == TokenKind::String && block.text == "StringFileInfo") {
            StringFileInfo(p, version);
        } else if (block.kind == TokenKind::String && block.text == "VarFileInfo") {
            VarFileInfo(p, version);
        } else {
            throw CompileError(block.where, "expected the block \"StringFileInfo\" or "
                                            "\"VarFileInfo\", found " +
                                                block.Describe());
        }
    }
    return SerializeVersionTemplate(version);
}
