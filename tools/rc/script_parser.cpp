/*
 * Turns a resource script into a list of resources, each with a type, a name and its bytes.
 * CompileScript opens the token stream, and Parse reads one statement after another until the
 * tokens run out, handing each resource body to a reader chosen by its type. The readers get the
 * parser itself and share its one stream, so each must consume exactly its own tokens and leave
 * the next statement untouched. Expect helpers throw when a token does not fit, while Accept
 * helpers leave it in place and return false. Failures travel as CompileError from any depth up to
 * CompileScript, so the first one ends the run.
 */
#include "tools/rc/script_parser.h"

#include "platform/base/resource_formats.h"
#include "platform/picture/bmp_decoder.h"
#include "platform/picture/ico_decoder.h"

#include <map>

namespace {

// Zero means "not a built-in type keyword", and Statement relies on that to try custom types next.
// Only a bare identifier can match, so a quoted "MENU" names a custom type rather than a menu.
std::uint16_t TypeOf(const Token& token) {
    static const std::map<std::string, std::uint16_t> types{{"DIALOG", kResourceDialog},
                                                            {"DIALOGEX", kResourceDialog},
                                                            {"MENU", kResourceMenu},
                                                            {"MENUEX", kResourceMenu},
                                                            {"ICON", kResourceGroupIcon},
                                                            {"CURSOR", kResourceGroupCursor},
                                                            {"BITMAP", kResourceBitmap},
                                                            {"RCDATA", kResourceRcdata},
                                                            {"ACCELERATORS", kResourceAccelerator},
                                                            {"TOOLBAR", kResourceToolbar},
                                                            {"VERSIONINFO", kResourceVersion}};
    if (token.kind != TokenKind::Identifier) {
        return 0;
    }
    // The table keys are in capitals, so the word is raised first and `Dialog` finds DIALOG. The
    // cast to unsigned char is needed because toupper is undefined for negative char values.
    std::string upper;
    for (char c : token.text) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    auto found = types.find(upper);
    return found == types.end() ? 0 : found->second;
}

// Icons, cursors and bitmaps are checked with the loaders the program will use, so a broken
// file fails the build rather than the program.
void CheckImage(const std::vector<std::uint8_t>& bytes, std::uint16_t type, const Token& file) {
    ImageError error = ImageError::None;
    bool wrongKind = false;
    if (type == kResourceBitmap) {
        error = DecodeBmpFile(bytes).error;
    } else {
        const IconFileResult icon = DecodeIconFile(bytes);
        error = icon.error;
        // The kind is judged only when decoding succeeded. For an ICON statement naming a cursor
        // file, isCursor is true and the comparison on the right is false, so they differ and the
        // file is refused.
        wrongKind = icon.ok() && icon.isCursor != (type == kResourceGroupCursor);
    }
    if (error != ImageError::None) {
        throw CompileError(file.where,
                           "'" + file.text + "' cannot be read: " + ImageErrorText(error));
    }
    if (wrongKind) {
        throw CompileError(
            file.where,
            "'" + file.text + "' is " +
                (type == kResourceGroupCursor ? "an icon, not a cursor" : "a cursor, not an icon"));
    }
}

} // namespace

// The token is consumed before it is checked. That is harmless on a mismatch because the throw
// ends the parse. The text in `what` completes the message "expected ..., found ...".
Token ScriptParser::Expect(TokenKind kind, const char* what) {
    Token token = m_in.Next();
    if (token.kind != kind) {
        throw CompileError(token.where,
                           std::string("expected ") + what + ", found " + token.Describe());
    }
    return token;
}

void ScriptParser::ExpectPunct(const char* punct) {
    Token token = m_in.Next();
    if (!token.IsPunct(punct)) {
        throw CompileError(token.where,
                           std::string("expected '") + punct + "', found " + token.Describe());
    }
}

// Consumes the token only on a match, so callers can try several alternatives in turn on the same
// token.
bool ScriptParser::AcceptPunct(const char* punct) {
    if (m_in.Peek().IsPunct(punct)) {
        m_in.Next();
        return true;
    }
    return false;
}

bool ScriptParser::AcceptKeyword(const char* word) {
    if (m_in.Peek().IsKeyword(word)) {
        m_in.Next();
        return true;
    }
    return false;
}

void ScriptParser::ExpectBegin() {
    // Neither Accept call consumes anything when it fails, so Peek still shows the offending token
    // for the message.
    if (!AcceptKeyword("BEGIN") && !AcceptPunct("{")) {
        throw CompileError(m_in.Peek().where, "expected BEGIN, found " + m_in.Peek().Describe());
    }
}

// Running out of input throws instead of returning false. Callers loop with `while
// (!AcceptEnd())`, and the throw reports an unclosed block at this point instead of letting the
// loop body read past the end.
bool ScriptParser::AcceptEnd() {
    if (m_in.Peek().kind == TokenKind::End) {
        throw CompileError(m_in.Peek().where, "block is not closed: END is missing");
    }
    return AcceptKeyword("END") || AcceptPunct("}");
}

// Reads as far as the expression reaches and leaves the first token that cannot continue it. `10,
// 20` gives 10 with the comma still to come, but `10 -5` without a comma is a single subtraction
// and gives 5.
std::int64_t ScriptParser::Number() {
    return EvaluateExpression(m_in, m_in.symbols());
}

std::int64_t ScriptParser::NumberInRange(std::int64_t low, std::int64_t high, const char* what) {
    // Taken before the expression is read, so the message points at its first token and not at
    // whatever follows it. Both bounds are inclusive.
    const SourcePosition where = m_in.Peek().where;
    const std::int64_t value = Number();
    if (value < low || value > high) {
        throw CompileError(where, std::string(what) + " " + std::to_string(value) +
                                      " is out of range (" + std::to_string(low) + " to " +
                                      std::to_string(high) + ")");
    }
    return value;
}

std::string ScriptParser::Text() {
    Token token = Expect(TokenKind::String, "a string");
    // The longest string accepted is 65534 bytes, counted in the token's UTF-8 bytes and not in
    // characters.
    if (token.text.size() >= 0xFFFF) {
        throw CompileError(token.where, "string is too long");
    }
    return token.text;
}

// Applies the terms from left to right, so a later term can undo an earlier one. With defaults 3,
// `NOT 1 | 4` first clears bit 0, giving 2, then sets bit 2, giving 6.
std::uint32_t ScriptParser::Style(std::uint32_t defaults) {
    std::uint32_t value = defaults;
    do {
        if (AcceptKeyword("NOT")) {
            // The term is read at the XOR level so that it stops before `|`. A full expression
            // would swallow the following terms and NOT would clear them too.
            value &= ~static_cast<std::uint32_t>(EvaluateXorExpression(m_in, m_in.symbols()));
        } else {
            value |= static_cast<std::uint32_t>(EvaluateXorExpression(m_in, m_in.symbols()));
        }
    } while (AcceptPunct("|"));
    return value;
}

// Whether a bare name becomes text or a number depends on the symbols known when it is read.
// `IDI_APP` defined as 101 gives id 101, while the same word undefined gives the text name
// "IDI_APP".
ResourceKey ScriptParser::Key(const Token& token) {
    if (token.kind == TokenKind::String) {
        return ResourceKey::Text(token.text);
    }
    if (token.kind == TokenKind::Identifier && !m_in.symbols().Has(token.text)) {
        return ResourceKey::Text(token.text);
    }
    std::int64_t value = token.value;
    if (token.kind == TokenKind::Identifier) {
        value = m_in.symbols().Value(token.text, token.where);
    } else if (token.kind != TokenKind::Number) {
        throw CompileError(token.where,
                           "expected a resource name or id, found " + token.Describe());
    }
    // The check keeps the cast to 16 bits below from losing bits: 65537 would otherwise turn into
    // id 1.
    if (value < 1 || value > 0xFFFF) {
        throw CompileError(token.where, "resource id " + std::to_string(value) +
                                            " is out of range (1 to 65535)");
    }
    return ResourceKey::Id(static_cast<std::uint16_t>(value));
}

// Looks the file up relative to the file in which the name was written. Reading goes through the
// token stream so that the file also enters its list of files read.
std::vector<std::uint8_t> ScriptParser::FileBytes(const Token& nameToken) {
    const std::string path = m_in.ResolveFile(nameToken.text, nameToken.where);
    const std::string text = m_in.ReadFile(path, nameToken.where);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void ScriptParser::SkipMemoryOptions() {
    for (const char* option : {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD",
                               "LOADONCALL", "SHARED", "NONSHARED"}) {
        if (AcceptKeyword(option)) {
            // Starts the list again after each match, because options may come in any order. In
            // `PURE MOVEABLE` the loop has already passed MOVEABLE when it matches PURE, and would
            // miss it without the restart.
            SkipMemoryOptions();
            return;
        }
    }
}

std::vector<CompiledResource> ScriptParser::Parse() {
    std::vector<CompiledResource> out;
    while (m_in.Peek().kind != TokenKind::End) {
        Statement(out);
    }
    return out;
}

// The pair of type and name must be unique across the whole script, so the same id may serve an
// icon and a menu but not two menus. The message gives the line of the earlier definition.
void ScriptParser::Add(std::vector<CompiledResource>& out, CompiledResource resource) {
    for (const CompiledResource& other : out) {
        if (other.type == resource.type && other.name == resource.name) {
            throw CompileError(resource.where, "resource " + resource.name.Describe() +
                                                   " of type " + resource.type.Describe() +
                                                   " is already defined at line " +
                                                   std::to_string(other.where.line));
        }
    }
    out.push_back(std::move(resource));
}

void ScriptParser::Statement(std::vector<CompiledResource>& out) {
    // These two statements have no name in front, so they must be recognised before the first
    // token is taken as a resource name.
    if (AcceptKeyword("STRINGTABLE")) {
        StringTable(out);
        return;
    }
    if (AcceptKeyword("LANGUAGE")) {
        Number();
        ExpectPunct(",");
        Number();
        return;
    }
    const Token nameToken = m_in.Next();
    CompiledResource resource;
    resource.where = nameToken.where;
    resource.name = Key(nameToken);
    const Token typeToken = m_in.Next();
    std::uint16_t type = TypeOf(typeToken);
    if (type != 0) {
        resource.type = ResourceKey::Id(type);
    } else if (typeToken.kind == TokenKind::String || typeToken.kind == TokenKind::Number ||
               (typeToken.kind == TokenKind::Identifier && m_in.symbols().Has(typeToken.text))) {
        resource.type = Key(typeToken);
    } else {
        throw CompileError(typeToken.where, "unknown resource type " + typeToken.Describe() +
                                                " for resource " + resource.name.Describe());
    }
    SkipMemoryOptions();
    // Text types go to the default branch through 0. The switch uses the resolved id and not the
    // keyword, so a type written as a number equal to one of these constants gets the same reader.
    switch (resource.type.isText ? 0 : resource.type.id) {
    case kResourceDialog:
        resource.bytes = ParseDialog(*this);
        break;
    case kResourceMenu:
        // MENU and MENUEX share one type id, so only the keyword tells the reader which form to
        // produce.
        resource.bytes = ParseMenu(*this, typeToken.IsKeyword("MENUEX"));
        break;
    case kResourceAccelerator:
        resource.bytes = ParseAccelerators(*this);
        break;
    case kResourceToolbar:
        resource.bytes = ParseToolbar(*this);
        break;
    case kResourceVersion:
        resource.bytes = ParseVersionInfo(*this);
        break;
    case kResourceGroupIcon:
    case kResourceGroupCursor:
    case kResourceBitmap: {
        // The whole token is kept because its position is needed three times: to find the file, to
        // report that it cannot be read, and to report a bad image.
        const Token file = Expect(TokenKind::String, "a file name");
        resource.bytes = FileBytes(file);
        CheckImage(resource.bytes, resource.type.id, file);
        if (type == kResourceBitmap) {
            // Bitmap resources hold the DIB without the file header.
            resource.bytes.erase(resource.bytes.begin(), resource.bytes.begin() + 14);
        }
        break;
    }
    default: // RCDATA and custom types: a file or inline data
        if (m_in.Peek().kind == TokenKind::String) {
            resource.bytes = FileBytes(m_in.Next());
        } else {
            resource.bytes = ParseInlineData(*this);
        }
        break;
    }
    // The resource is added only after its body has been read in full, so a duplicate is reported
    // after any error inside the body.
    Add(out, std::move(resource));
}

// Each string becomes a resource of its own, with the string id as its name. Add therefore catches
// an id repeated in the same table or in another one.
void ScriptParser::StringTable(std::vector<CompiledResource>& out) {
    SkipMemoryOptions();
    // These settings are read and dropped. The optional second number covers `LANGUAGE primary,
    // sub`, while the other two take one value.
    while (AcceptKeyword("LANGUAGE") || AcceptKeyword("CHARACTERISTICS") ||
           AcceptKeyword("VERSION")) {
        Number();
        if (AcceptPunct(",")) {
            Number();
        }
    }
    ExpectBegin();
    while (!AcceptEnd()) {
        CompiledResource resource;
        resource.where = m_in.Peek().where;
        resource.type = ResourceKey::Id(kResourceString);
        resource.name =
            ResourceKey::Id(static_cast<std::uint16_t>(NumberInRange(0, 0xFFFF, "string id")));
        // The comma between the id and the text is optional, so its absence is not an error.
        AcceptPunct(",");
        const std::string text = Text();
        resource.bytes.assign(text.begin(), text.end());
        Add(out, std::move(resource));
    }
}

// Appends items in script order without padding or terminators: a string adds just its own bytes.
// Items are separated by commas, and a comma before END is allowed because the loop tests for END
// again.
std::vector<std::uint8_t> ParseInlineData(ScriptParser& parser) {
    std::vector<std::uint8_t> bytes;
    parser.ExpectBegin();
    while (!parser.AcceptEnd()) {
        const Token& next = parser.in().Peek();
        if (next.kind == TokenKind::String) {
            const std::string text = parser.Text();
            bytes.insert(bytes.end(), text.begin(), text.end());
        } else {
            // A number with the L suffix is a 32-bit word; other numbers are 16-bit words.
            const bool isLong = next.isLong;
            // The flag and the position are copied because `next` refers to the stream's
            // look-ahead token, which Number() overwrites as it reads on.
            const SourcePosition where = next.where;
            const std::int64_t value = parser.Number();
            // The range covers both signed and unsigned words, so -1 and 65535 are both accepted
            // and both give the bytes FF FF.
            if (!isLong && (value < -0x8000 || value > 0xFFFF)) {
                throw CompileError(where, "value " + std::to_string(value) +
                                              " does not fit in a word; write it with L for a "
                                              "double word");
            }
            const auto word = static_cast<std::uint32_t>(value);
            // The lowest byte goes first: 0x1234 gives 34 12, and 1L gives 01 00 00 00.
            for (int i = 0; i < (isLong ? 4 : 2); ++i) {
                bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
            }
        }
        // Without a comma the block has to end here. AcceptEnd consumes the END, so the loop is
        // left by break; testing its condition again would look for a second END.
        if (!parser.AcceptPunct(",")) {
            if (!parser.AcceptEnd()) {
                throw CompileError(parser.in().Peek().where,
                                   "expected ',' or END, found " + parser.in().Peek().Describe());
            }
            break;
        }
    }
    return bytes;
}

// Reports a CompileError through the result instead of throwing; other exceptions pass through to
// the caller. Opening the script can fail as well, which is why the stream is built inside the
// try.
CompileResult CompileScript(const std::string& path, const std::vector<std::string>& includeDirs) {
    CompileResult result;
    try {
        TokenStream stream(path, includeDirs);
        ScriptParser parser(stream);
        result.resources = parser.Parse();
        // Taken after Parse because the list grows as statements and includes open more files. A
        // failed run leaves `files` unfilled, and `ok` is set last, once everything has succeeded.
        result.files = stream.files();
        result.ok = true;
    } catch (const CompileError& error) {
        result.error = error.what();
    }
    return result;
}
