/*
 * Maps key and value names to file names and back, splits key paths and compares names. Keys and
 * values share a folder, so a leading '=' marks a value file and key names never start with one.
 * Bytes that do not suit a file name are written as '%' and two hex digits, which Decode reverses.
 * Case is kept in the file name, so finding a name in any case is left to NamesMatch.
 */
#include "platform/registry/registry_names.h"

#include "platform/base/error_codes.h"

#include <climits>

namespace {

constexpr std::size_t kMaxFileName = NAME_MAX;
constexpr char kValuePrefix = '=';

char HexDigit(unsigned value) {
    return "0123456789ABCDEF"[value & 0xF];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// '%' is included because it starts an escape; left plain, a name holding "%41" would read back as
// "A". Bytes from 0x80 up are kept, so UTF-8 names stay readable.
bool IsPoorFileByte(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%' || c == '/';
}

void AppendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += HexDigit(c >> 4);
    out += HexDigit(c);
}

// A '%' without two hex digits after it is kept as it is. "a%2Fb" gives "a/b".
void Decode(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
}

// Folds ASCII letters only, whatever the locale; other bytes have to match exactly.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// A null or empty path gives no parts and means the base key itself. A leading, trailing or
// doubled backslash makes an empty part, so "A\" is refused, and `parts` is then left empty.
LONG SplitKeyPath(LPCSTR path, std::vector<std::string>& parts) {
    parts.clear();
    if (path == nullptr || path[0] == '\0') {
        return ERROR_SUCCESS;
    }
    std::string_view rest(path);
    while (true) {
        std::size_t end = rest.find('\\');
        std::string_view part = rest.substr(0, end);
        if (part.empty() || part == "." || part == ".." ||
            part.find('/') != std::string_view::npos) {
            parts.clear();
            return ERROR_INVALID_NAME;
        }
        parts.emplace_back(part);
        if (end == std::string_view::npos) {
            return ERROR_SUCCESS;
        }
        rest.remove_prefix(end + 1);
    }
}

LONG EncodeKeyName(std::string_view name, std::string& fileName) {
    fileName.clear();
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        // A leading '.' would hide the folder and collide with temporary files; a leading '='
        // would read as a value file.
        bool leadingMark = i == 0 && (c == '.' || c == kValuePrefix);
        if (IsPoorFileByte(c) || leadingMark) {
            AppendEscaped(fileName, c);
        } else {
            fileName += static_cast<char>(c);
        }
    }
    // The limit applies after escaping, where one byte may take three: 100 slashes need 300 bytes.
    return fileName.empty() || fileName.size() > kMaxFileName ? ERROR_INVALID_NAME : ERROR_SUCCESS;
}

// The prefix lets an empty name become "=" and makes a leading '.' harmless, so neither needs
// special care. A name "=a" becomes "==a".
LONG EncodeValueName(std::string_view name, std::string& fileName) {
    fileName.assign(1, kValuePrefix);
    for (char c : name) {
        if (IsPoorFileByte(static_cast<unsigned char>(c))) {
            AppendEscaped(fileName, static_cast<unsigned char>(c));
        } else {
            fileName += c;
        }
    }
    return fileName.size() > kMaxFileName ? ERROR_INVALID_NAME : ERROR_SUCCESS;
}

// False for names that EncodeKeyName never gives, such as value files and dot files; `name` is
// then left unchanged.
bool DecodeKeyName(std::string_view fileName, std::string& name) {
    if (fileName.empty() || fileName[0] == '.' || fileName[0] == kValuePrefix) {
        return false;
    }
    Decode(fileName, name);
    return true;
}

bool DecodeValueName(std::string_view fileName, std::string& name) {
    if (fileName.empty() || fileName[0] != kValuePrefix) {
        return false;
    }
    // Only the first '=' is the mark; a second one belongs to the name.
    Decode(fileName.substr(1), name);
    return true;
}

bool NamesMatch(std::string_view left, std::string_view right) {
    // Folding works byte by byte and keeps the length, so names of different lengths cannot match.
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (FoldCase(left[i]) != FoldCase(right[i])) {
            return false;
        }
    }
    return true;
}
