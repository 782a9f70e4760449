// Broken scripts: the compiler must refuse each with a message that names the file, the line
// and the fault.
#include "tools/rc/compiled_resource.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Feeds small faulty scripts to the compiler and checks where and how it refuses them. For each
// row of kCases the parameterized test creates a fresh ScratchFolder, fills it with the same
// helper files and the row's script as main.rc, compiles that, and compares the start of the error
// with the expected path and line. The folder disappears with its object, so no case sees
// another's files.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the six X characters inside the string itself, so pattern holds the
        // real path afterwards; on failure m_path stays empty.
        std::string pattern = (fs::temp_directory_path() / "veltrane-rc-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() {
        // The overload taking an error code reports a failed removal through it instead of
        // throwing, which a destructor must not do.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (fs::path(m_path) / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. The string is written by its length, which keeps the zero bytes of
        // an icon.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct ErrorCase {
    const char* name;
    const char* script;
    const char* file; // the file the message must name
    // Counted from 1, at the place where the fault is noticed. An unclosed comment is reported
    // where it opens, but "missing_end" has three lines and expects 4, the position after the last
    // newline.
    int line;
    const char* message; // a part of the message
};

const ErrorCase kCases[] = {
    {"unknown_type", "1 WIDGET \"x\"\n", "main.rc", 1, "unknown resource type 'WIDGET'"},
    {"undefined_symbol",
     "1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", IDC_NOPE, 0, 0, 1, 1\nEND\n", "main.rc", 3,
     "undefined symbol 'IDC_NOPE'"},
    {"missing_end", "1 MENU\nBEGIN\n  MENUITEM \"a\", 2\n", "main.rc", 4, "END is missing"},
    {"open_string", "STRINGTABLE\nBEGIN\n  1 \"never closed\nEND\n", "main.rc", 3,
     "string is not closed"},
    {"unknown_escape", "STRINGTABLE\nBEGIN\n  1 \"\\q\"\nEND\n", "main.rc", 3, "unknown escape"},
    {"open_comment", "/* forever\n\n", "main.rc", 1, "comment is not closed"},
    {"missing_file", "\n1 ICON \"nope.ico\"\n", "main.rc", 2, "file 'nope.ico' not found"},
    {"broken_icon", "1 ICON \"text.ico\"\n", "main.rc", 1, "'text.ico' cannot be read"},
    {"icon_as_cursor", "1 CURSOR \"good.ico\"\n", "main.rc", 1, "an icon, not a cursor"},
    {"duplicate", "STRINGTABLE\nBEGIN\n 5 \"a\"\nEND\nSTRINGTABLE\nBEGIN\n 5 \"b\"\nEND\n",
     "main.rc", 7, "already defined at line 3"},
    {"unknown_control", "1 DIALOG 0, 0, 9, 9\nBEGIN\n  SLIDER 1, 0, 0, 5, 5\nEND\n", "main.rc", 3,
     "unknown dialog control 'SLIDER'"},
    {"coordinate_range", "1 DIALOG 0, 0, 40000, 9\nBEGIN\nEND\n", "main.rc", 1,
     "coordinate 40000 is out of range"},
    {"resource_id_range", "70000 RCDATA { 1 }\n", "main.rc", 1,
     "resource id 70000 is out of range"},
    {"resource_id_zero", "0 RCDATA { 1 }\n", "main.rc", 1, "resource id 0 is out of range"},
    {"missing_comma", "1 DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"a\" 5, 0, 0, 1, 1\nEND\n", "main.rc",
     3, "expected ','"},
    {"menu_item_without_id", "1 MENU\nBEGIN\n  MENUITEM \"a\"\nEND\n", "main.rc", 4,
     "expected ','"},
    {"menu_junk", "1 MENU\nBEGIN\n  ITEM \"a\", 1\nEND\n", "main.rc", 3,
     "expected POPUP, MENUITEM or END"},
    {"accelerator_text", "1 ACCELERATORS\nBEGIN\n  \"^1\", 5\nEND\n", "main.rc", 3,
     "must be one character or ^ and a letter"},
    {"accelerator_shift_ascii", "1 ACCELERATORS\nBEGIN\n  \"a\", 5, SHIFT\nEND\n", "main.rc", 3,
     "need a VIRTKEY accelerator"},
    {"accelerator_option", "1 ACCELERATORS\nBEGIN\n  \"a\", 5, HYPER\nEND\n", "main.rc", 3,
     "unknown accelerator option 'HYPER'"},
    {"toolbar_junk", "1 TOOLBAR 16, 15\nBEGIN\n  ICON 5\nEND\n", "main.rc", 3,
     "expected BUTTON, SEPARATOR or END"},
    {"version_block", "1 VERSIONINFO\nBEGIN\n  BLOCK \"Other\"\n  BEGIN\n  END\nEND\n", "main.rc",
     3, "expected the block \"StringFileInfo\""},
    {"word_overflow", "1 RCDATA\nBEGIN\n  70000\nEND\n", "main.rc", 3, "does not fit in a word"},
    {"number_too_big", "1 RCDATA { 0x1FFFFFFFF }\n", "main.rc", 1,
     "number does not fit in 32 bits"},
    {"division_by_zero", "#define ZERO 0\n1 RCDATA { 4 / ZERO }\n", "main.rc", 2,
     "division by zero"},
    {"self_reference", "#define LOOP (LOOP + 1)\n1 RCDATA { LOOP }\n", "main.rc", 2,
     "defined in terms of itself"},
    {"unsupported_directive", "#if 1\n", "main.rc", 1, "unsupported preprocessor line '#if'"},
    {"function_macro", "#define TWICE(x) ((x) * 2)\n", "main.rc", 1,
     "function-like macro 'TWICE' is not supported"},
    {"error_in_included_script", "// first\n#include \"broken.rc\"\n", "broken.rc", 2,
     "expected a number"},
    {"header_constant_not_integer", "#include \"ids.h\"\n1 RCDATA { NOT_A_NUMBER }\n", "main.rc", 2,
     "cannot use 'NOT_A_NUMBER'"},
    {"bad_character", "1 RCDATA { 1 } @\n", "main.rc", 1, "unexpected character '@'"},
    {"malformed_number", "1 RCDATA { 12ab }\n", "main.rc", 1, "malformed number"},
};

// Keeps the cases' bytes out of the test names CTest shows.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class RcErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RcErrors, NamesTheFileLineAndFault) {
    const ErrorCase& c = GetParam();
    ScratchFolder folder;
    // With an empty path the files below would be written into the current directory.
    ASSERT_FALSE(folder.path().empty());
    folder.Write("text.ico", "this is not an icon");
    // A one-image icon, 1 x 1 at 32 bits with its mask.
    std::string icon("\0\0\1\0\1\0\1\1\0\0\1\0\x20\0\x30\0\0\0\x16\0\0\0", 22);
    // The image is a 40-byte header: width 1 at offset 4, height 2 at offset 8 because the colour
    // and mask rows are counted together, one plane, and 32 bits per pixel.
    std::string dib(40, '\0');
    dib[0] = 40;
    dib[4] = 1;
    dib[8] = 2;
    dib[12] = 1;
    dib[14] = 32;
    // The final 8 bytes are one 4-byte pixel and one mask row padded to 4 bytes. Together with the
    // header that makes 48, the size 0x30 in the icon entry, and the image begins at 0x16, just
    // after the first 22 bytes.
    folder.Write("good.ico", icon + dib + std::string(8, '\xFF'));
    folder.Write("broken.rc", "STRINGTABLE\nBEGIN , \"x\"\nEND\n");
    folder.Write("ids.h", "#define NOT_A_NUMBER \"text\" + 1\n");
    const std::string script = folder.Write("main.rc", c.script);

    // No include folders are passed, so the helper files have to be found beside main.rc.
    const CompileResult result = CompileScript(script, {});
    ASSERT_FALSE(result.ok) << "the script compiled";
    const std::string where =
        (fs::path(folder.path()) / c.file).string() + ":" + std::to_string(c.line) + ": ";
    // rfind with position 0 tries only the start of the text, so the error must begin with the
    // location, such as the path followed by ":3: ".
    EXPECT_EQ(result.error.rfind(where, 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Scripts, RcErrors, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             // Names each case after its row instead of its index, so a row can be
                             // moved without renaming tests.
                             return std::string(info.param.name);
                         });

// The script itself cannot be opened, so there is no line to name and only the wording is checked.
TEST(RcErrors, AMissingScriptIsAnError) {
    const CompileResult result = CompileScript("/nonexistent/veltrane.rc", {});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot open"), std::string::npos);
}

} // namespace
