/*
 * Converts between a value's raw bytes and the text of a Desktop Entry, and derives the entry's
 * file name, without touching the disk or keeping state between calls. Going out, the path is
 * checked, quoted as an Exec argument, and only then escaped as an entry string. Coming back, the
 * layers come off in reverse: ReadFields undoes the string escapes, SplitExecLine undoes the
 * quoting, and the counted zeros are appended last. A change to one direction needs its mirror in
 * the other, or stored paths no longer read back unchanged.
 */
#include "platform/registry/autostart_entry.h"

#include "platform/base/error_codes.h"

#include <charconv>
#include <climits>

namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";
constexpr std::string_view kZerosKey = "X-Veltrane-Trailing-Zeros";
// More trailing zeros than this are not something a program writes; a larger count in an
// edited file is taken as this many.
constexpr std::size_t kMostZeros = 65536;

// Shared by QuoteExecArgument and ReadArgument, so that reading drops a backslash exactly where
// quoting puts one.
bool IsExecReserved(char c) {
    return c == '"' || c == '`' || c == '$' || c == '\\';
}

// The string escapes every Desktop Entry value uses.
std::string EscapeValue(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == ' ' && i == 0) {
            // ReadFields trims the blanks around a value, so a leading space would be lost if
            // written plainly.
            out += "\\s";
        } else {
            out += c;
        }
    }
    return out;
}

// Works in one pass, so the result of one escape is never read as the start of another: two
// backslashes and an 'n' give a backslash and an 'n', not a line break. An unknown escape keeps
// both characters, and a lone backslash at the end stays.
std::string UnescapeValue(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        switch (next) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += next;
        }
    }
    return out;
}

// Returns a view into the caller's text. A '\r' is dropped at the end only, which lets files with
// CRLF line ends parse.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Each pair "%%" becomes one '%', taken from the left, so "%%%" gives "%%". A single '%' stays, as
// in a field code like %U.
std::string UndoPercent(std::string_view argument) {
    std::string out;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        out += argument[i];
        if (argument[i] == '%' && i + 1 < argument.size() && argument[i + 1] == '%') {
            ++i;
        }
    }
    return out;
}

// Reads one argument starting at `i`; false on an unclosed quote.
bool ReadArgument(std::string_view exec, std::size_t& i, std::string& argument) {
    // On return `i` stands on the space that ended the argument, or at the end of the text;
    // SplitExecLine goes on from there.
    argument.clear();
    bool quoted = false;
    for (; i < exec.size(); ++i) {
        char c = exec[i];
        if (!quoted && c == ' ') {
            break;
        }
        if (c == '"') {
            // A quote switches the mode and is not kept, so ab"c d"e is the single argument `abc
            // de`. Outside quotes a backslash is an ordinary character.
            quoted = !quoted;
        } else if (quoted && c == '\\' && i + 1 < exec.size() && IsExecReserved(exec[i + 1])) {
            argument += exec[++i];
        } else {
            argument += c;
        }
    }
    return !quoted;
}

// GLib reads an entry only when its texts are UTF-8, and it looks for the program named by the
// Exec line before undoing "%%", so a path holding '%' names a program it never finds. Neither
// can be written in a way every session starts.
bool IsStartablePath(std::string_view path) {
    if (path.find('\0') != std::string_view::npos || path.find('%') != std::string_view::npos) {
        return false;
    }
    for (std::size_t i = 0; i < path.size();) {
        auto lead = static_cast<unsigned char>(path[i]);
        // A length of 0 marks bytes that cannot start a character: continuation bytes, 0xC0 and
        // 0xC1, and everything above 0xF4.
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        // Checked before the loop below, which reads up to path[i + length - 1].
        if (length == 0 || i + length > path.size()) {
            return false;
        }
        // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9, 0xC3 gives 3, and 3 << 6 | 0x29 is U+00E9.
        unsigned code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(path[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

// An unset `exec` means that there was no Exec line, which differs from an empty one only until
// ParseAutostartEntry builds the path: both give an empty path.
struct EntryFields {
    std::optional<std::string> exec;
    std::size_t zeros = 0;
    bool hidden = false;
};

// When a key is repeated, the later line wins, except that an unreadable zero count leaves the
// earlier one. Unknown keys are ignored.
void TakeField(std::string_view key, std::string_view value, EntryFields& fields) {
    if (key == "Exec") {
        fields.exec = UnescapeValue(value);
    } else if (key == "Hidden") {
        fields.hidden = value == "true";
    } else if (key == kZerosKey) {
        std::size_t zeros = 0;
        auto parsed = std::from_chars(value.data(), value.data() + value.size(), zeros);
        // from_chars moves past all the digits even when the number overflows, so the pointer test
        // tells a huge count, which is capped, from text like "12x", which is ignored.
        bool digitsOnly = parsed.ptr == value.data() + value.size() && !value.empty();
        if (digitsOnly && parsed.ec == std::errc::result_out_of_range) {
            fields.zeros = kMostZeros;
        } else if (digitsOnly && parsed.ec == std::errc{}) {
            fields.zeros = zeros < kMostZeros ? zeros : kMostZeros;
        }
    }
}

// Only lines between the main group's header and the next header count, so an Exec line of another
// group cannot replace the program.
EntryFields ReadFields(std::string_view entry) {
    EntryFields fields;
    bool inGroup = false;
    while (!entry.empty()) {
        std::size_t end = entry.find('\n');
        std::string_view line = Trim(entry.substr(0, end));
        // A last line without a line break takes all that is left, which ends the loop.
        entry.remove_prefix(end == std::string_view::npos ? entry.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            inGroup = line == kGroup;
            continue;
        }
        // Splits at the first '=', so the value may hold more of them.
        std::size_t equals = line.find('=');
        if (inGroup && equals != std::string_view::npos) {
            TakeField(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), fields);
        }
    }
    return fields;
}

} // namespace

// '_' and '-' are themselves written as _5f and _2d, so two names share a file only when they
// differ in nothing but ASCII case. "My App" gives my-app.desktop and "a_b" gives a_5fb.desktop.
LONG AutostartFileName(std::string_view valueName, std::string& fileName) {
    fileName.clear();
    for (char c : valueName) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') {
            fileName += static_cast<char>(byte - 'A' + 'a');
        } else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            fileName += c;
        } else if (byte == ' ') {
            fileName += '-';
        } else {
            fileName += '_';
            fileName += "0123456789abcdef"[byte >> 4];
            fileName += "0123456789abcdef"[byte & 0xF];
        }
    }
    if (fileName.empty()) {
        // The unnamed value: '_' followed by no digits cannot come from any other name.
        fileName = "_";
    }
    fileName += ".desktop";
    // The limit covers the suffix too. On failure `fileName` still holds the name that is too
    // long.
    return fileName.size() > NAME_MAX ? ERROR_INVALID_NAME : ERROR_SUCCESS;
}

// The quotes are added even when nothing needs them, so an empty argument survives as "". A path
// a$b becomes "a\$b"; EscapeValue later doubles that backslash.
std::string QuoteExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (IsExecReserved(c)) {
            quoted += '\\';
        } else if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// Runs of spaces separate arguments and an empty line gives none, yet still returns true. After a
// broken quote the arguments already read are dropped as well.
bool SplitExecLine(std::string_view exec, std::vector<std::string>& arguments) {
    arguments.clear();
    std::size_t i = 0;
    std::string argument;
    while (i < exec.size()) {
        if (exec[i] == ' ') {
            ++i;
            continue;
        }
        if (!ReadArgument(exec, i, argument)) {
            arguments.clear();
            return false;
        }
        arguments.push_back(UndoPercent(argument));
    }
    return true;
}

LONG FormatAutostartEntry(std::string_view valueName, const BYTE* data, std::size_t size,
                          std::string& entry) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t zeros = 0;
    // Counts back from the end: the 7 bytes of "/bin/a" and its terminator give one zero and a
    // path of 6 bytes. Data of nothing but zeros leaves an empty path.
    while (zeros < bytes.size() && bytes[bytes.size() - 1 - zeros] == '\0') {
        ++zeros;
    }
    std::string_view path = bytes.substr(0, bytes.size() - zeros);
    if (!IsStartablePath(path)) {
        return ERROR_INVALID_DATA;
    }
    // Quoting has to come before escaping, since the reader undoes them the other way round.
    // `entry` is assigned only here, so a refused path leaves it as it was.
    entry = std::string(kGroup) + "\nType=Application\nName=" + EscapeValue(valueName) +
            "\nExec=" + EscapeValue(QuoteExecArgument(path)) + "\n" + std::string(kZerosKey) + "=" +
            std::to_string(zeros) + "\n";
    return ERROR_SUCCESS;
}

std::optional<std::vector<BYTE>> ParseAutostartEntry(std::string_view entry) {
    EntryFields fields = ReadFields(entry);
    if (fields.hidden) {
        return std::nullopt;
    }
    std::string path;
    std::vector<std::string> arguments;
    // Only the first argument is the path; anything after it in an edited entry, such as a flag,
    // is not part of the data.
    if (fields.exec && SplitExecLine(*fields.exec, arguments) && !arguments.empty()) {
        path = arguments.front();
    } else if (fields.exec) {
        path = *fields.exec;
    }
    std::vector<BYTE> data(path.begin(), path.end());
    // Puts back the zeros that FormatAutostartEntry cut off, so a path of 6 bytes with a count of
    // 1 reads as 7 bytes.
    data.resize(data.size() + fields.zeros, 0);
    return data;
}
