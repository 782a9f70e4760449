/*
 * Drives the Run key through the registry calls and checks the desktop entry files that result,
 * since a value of this key lives as one .desktop file in the autostart folder. A test typically
 * writes with SetText, inspects the file on disk and reads the value back with GetBytes, so both
 * directions of the translation are covered. Other tests plant hand-made files, pipes or folders
 * where an entry belongs and check what the registry calls make of them. The fixture opens the key
 * inside a scratch configuration; the access test opens its own, because permissions must change
 * first.
 */
#include "platform/base/error_codes.h"
#include "platform/registry/autostart_entry.h"
#include "platform/registry/registry.h"
#include "tests/platform/registry/registry_test_helpers.h"
#include "tests/platform/registry/scratch_config.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The Exec line of a Desktop Entry as a launcher sees it: string escapes undone.
std::string ExecLine(const std::string& entry) {
    // The search includes the newline before "Exec=", so a key that merely ends in those letters
    // does not match; the 6 added below skips that newline and "Exec=".
    std::size_t start = entry.find("\nExec=");
    std::string raw = entry.substr(start + 6, entry.find('\n', start + 1) - start - 6);
    std::string line;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Just the doubled backslash is undone, and the extra step past its second half keeps four
        // backslashes from shrinking to one: they become two, which the quoting rules then read as
        // one.
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '\\') {
            ++i;
        }
        line += raw[i];
    }
    return line;
}

// The scratch member is built before SetUp and destroyed after TearDown, so the key is opened and
// closed while its configuration folder exists.
class RunKey : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, kRunKey, m_key), ERROR_SUCCESS);
    }
    void TearDown() override { RegCloseKey(m_key); }

    ScratchConfig m_scratch;
    HKEY m_key = nullptr;
};

TEST_F(RunKey, ValuesAreDesktopEntriesInTheAutostartFolder) {
    std::string path = "/opt/veltrane/kestrune";
    // The terminating zero is part of the data, 23 bytes here. The Exec line checked below shows
    // the path without it, yet reading must return it.
    std::string data = path + '\0';
    ASSERT_EQ(SetText(m_key, "Veltrane Startup", data), ERROR_SUCCESS);
    std::string file = m_scratch.AutostartFolder() + "/veltrane-startup.desktop";
    ASSERT_TRUE(fs::is_regular_file(file));
    std::string entry = ReadFileText(file);
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("\nName=Veltrane Startup\n"), std::string::npos);
    // The path is quoted even though nothing in it needs quoting.
    EXPECT_EQ(ExecLine(entry), "\"/opt/veltrane/kestrune\"");
    EXPECT_EQ(GetBytes(m_key, "Veltrane Startup"), data);

    // The other root's Run key and any case of the names reach the same entry.
    HKEY userRun = nullptr;
    KeyCloser closer(userRun);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\run",
                            0, KEY_READ, &userRun),
              ERROR_SUCCESS);
    EXPECT_EQ(GetBytes(userRun, "VELTRANE STARTUP"), data);
    // A Run key opened under the machine root leaves no folder in the ordinary store; its values
    // exist as autostart entries alone.
    EXPECT_FALSE(fs::exists(m_scratch.RegistryRoot() + "/HKEY_LOCAL_MACHINE/SOFTWARE"));

    ASSERT_EQ(RegDeleteValueA(m_key, "veltrane startup"), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(GetBytes(m_key, "Veltrane Startup"), std::nullopt);
    EXPECT_EQ(RegDeleteValueA(m_key, "Veltrane Startup"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RunKey, ReadingGivesBackTheDataAsWritten) {
    std::string padded = "/usr/bin/tarvello";
    padded.resize(256, '\0');
    // The explicit lengths keep zero bytes that a plain literal would lose: the cases end in no
    // zero, one zero, 239 zeros (17 characters padded to 256), and a zero with nothing before it.
    const std::string cases[] = {"/usr/bin/kestrune", std::string("/usr/bin/kestrune\0", 18),
                                 padded, std::string("", 1)};
    for (const std::string& data : cases) {
        ASSERT_EQ(SetText(m_key, "Veltrane", data), ERROR_SUCCESS);
        EXPECT_EQ(GetBytes(m_key, "Veltrane"), data);
    }
    EXPECT_EQ(ExecLine(ReadFileText(m_scratch.AutostartFolder() + "/veltrane.desktop")), "\"\"");
    // Zeros may only trail the path. Here one sits between "/a" and "/b", so the write fails and
    // the value from the loop's last round must survive.
    EXPECT_EQ(SetText(m_key, "Veltrane", std::string("/a\0/b", 5)), ERROR_INVALID_DATA);
    EXPECT_EQ(GetBytes(m_key, "Veltrane"), std::string("", 1));
}

TEST_F(RunKey, TheExecLineStartsTheProgramWhateverItsPathHolds) {
    const std::string names[] = {"with space", "quote\"d", "dollar$HOME", "back\\slash", "tick`s`"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string folder = m_scratch.Top() + "/" + name;
        fs::create_directories(folder);
        std::string program = folder + "/kes trune";
        std::string marker = m_scratch.Top() + "/started";
        // The script records how many arguments it got. A "0" in the marker proves both that the
        // program ran and that no part of its path was split off as an argument.
        WriteFileText(program, "#!/bin/sh\necho \"$#\" > '" + marker + "'\n");
        fs::permissions(program, fs::perms::owner_all);
        ASSERT_EQ(SetText(m_key, "Veltrane Startup", program + '\0'), ERROR_SUCCESS);

        std::string exec =
            ExecLine(ReadFileText(m_scratch.AutostartFolder() + "/veltrane-startup.desktop"));
        std::vector<std::string> arguments;
        ASSERT_TRUE(SplitExecLine(exec, arguments));
        EXPECT_EQ(arguments, std::vector<std::string>{program});

        // A launcher expands "%%" and then splits the line by the shell's double-quote rules.
        std::string command;
        // Each "%%" becomes one "%": the first is appended and the index skips the second, so
        // "a%%b" gives "a%b". At the last character compare sees a single byte and cannot match.
        for (std::size_t i = 0; i < exec.size(); ++i) {
            command += exec[i];
            i += exec.compare(i, 2, "%%") == 0 ? 1 : 0;
        }
        // Without this, the marker of the previous name would pass for a start of this one.
        fs::remove(marker);
        // system hands the line to a shell, so an unescaped $HOME or backtick inside the double
        // quotes would be expanded and the program not found.
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        EXPECT_EQ(ReadFileText(marker), "0\n");
    }
}

TEST_F(RunKey, APathNoSessionCouldStartIsRefusedAndLeavesTheEntryAlone) {
    ASSERT_EQ(SetText(m_key, "Veltrane", "/usr/bin/tarvello"), ERROR_SUCCESS);
    // Two paths hold a percent sign; the others are not valid UTF-8: a lone 0xe9, an overlong
    // slash, an encoded surrogate, and a three-byte sequence cut after two bytes.
    const std::string refused[] = {"/opt/100%/tarvello",         "/opt/%f/tarvello",
                                   "/opt/caf\xe9/tarvello",      "/opt/\xc0\xaf/tarvello",
                                   "/opt/\xed\xa0\x80/tarvello", "/opt/cut\xe2\x82"};
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SetText(m_key, "Veltrane", path), ERROR_INVALID_DATA);
        EXPECT_EQ(GetBytes(m_key, "Veltrane"), "/usr/bin/tarvello");
    }
    // Valid UTF-8 passes. The second character also starts with 0xed, but its next byte 0x95 is
    // below 0xa0, so it is no surrogate.
    EXPECT_EQ(SetText(m_key, "Veltrane", "/opt/caf\xc3\xa9/\xed\x95\x9c/tarvello"), ERROR_SUCCESS);
}

TEST_F(RunKey, AnEntryThatIsNoRegularFileReadsAsNoneWithoutWaiting) {
    fs::create_directories(m_scratch.AutostartFolder());
    const std::string entry = m_scratch.AutostartFolder() + "/veltrane.desktop";
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
    EXPECT_EQ(GetBytes(m_key, "Veltrane"), std::nullopt);
    // Writing replaces the pipe by an entry instead of opening it.
    ASSERT_EQ(SetText(m_key, "Veltrane", "/usr/bin/tarvello"), ERROR_SUCCESS);
    // symlink_status looks at the entry itself, so a link that leads to a regular file would not
    // pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry)));
    EXPECT_EQ(GetBytes(m_key, "Veltrane"), "/usr/bin/tarvello");

    // A symlink to a pipe, and a character device, read as none too.
    fs::remove(entry);
    const std::string pipe = m_scratch.Top() + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, entry);
    EXPECT_EQ(GetBytes(m_key, "Veltrane"), std::nullopt);
    fs::remove(entry);
    // Reading this device never reaches an end, so a reader that opened it as a file would not
    // finish.
    fs::create_symlink("/dev/zero", entry);
    EXPECT_EQ(GetBytes(m_key, "Veltrane"), std::nullopt);
    ASSERT_EQ(SetText(m_key, "Veltrane", "/usr/bin/tarvello"), ERROR_SUCCESS);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry)));
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(RunKey, EditedOrForeignEntriesStillRead) {
    struct Case {
        const char* text;
        std::optional<std::string> data;
    };
    // No value means the entry counts as absent, as Hidden=true does; an empty one means it exists
    // without a usable command. Arguments after the program are dropped, an unclosed quote returns
    // the line as it stands, and Exec counts only in the Desktop Entry group. The 20-digit zero
    // count exceeds 64 bits and yields 65536 zeros.
    const Case cases[] = {
        {"[Desktop Entry]\nExec=\"/a b/c\" --hidden\n", "/a b/c"},
        {"[Desktop Entry]\nExec=/usr/bin/kestrune\n", "/usr/bin/kestrune"},
        {"[Desktop Entry]\nExec=\"/unclosed\n", "\"/unclosed"},
        {"[Desktop Entry]\nExec=/x\nHidden=true\n", std::nullopt},
        {"[Other]\nExec=/x\n[Desktop Entry]\nName=n\n", ""},
        {"\x7f"
         "ELF\x01\x02\x03 garbage",
         ""},
        {"[Desktop Entry]\nExec=/x\nX-Veltrane-Trailing-Zeros=99999999999999999999\n",
         "/x" + std::string(65536, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::create_directories(m_scratch.AutostartFolder());
        WriteFileText(m_scratch.AutostartFolder() + "/veltrane.desktop", c.text);
        EXPECT_EQ(GetBytes(m_key, "Veltrane"), c.data);
    }
    fs::remove(m_scratch.AutostartFolder() + "/veltrane.desktop");
    // A folder in the entry's place reads as no value too, but unlike a pipe or link it is not
    // replaced, so writing is denied.
    fs::create_directory(m_scratch.AutostartFolder() + "/veltrane.desktop");
    EXPECT_EQ(GetBytes(m_key, "Veltrane"), std::nullopt);
    EXPECT_EQ(SetText(m_key, "Veltrane", "/x"), ERROR_ACCESS_DENIED);
}

TEST_F(RunKey, HasNoKeysBelowIt) {
    HKEY below = nullptr;
    EXPECT_EQ(RegOpenKeyExA(m_key, "Sub", 0, KEY_READ, &below), ERROR_FILE_NOT_FOUND);
    // Creation is tried by full path from the root, so the refusal does not depend on going
    // through the open Run key.
    EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE,
                        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\Sub", below),
              ERROR_NOT_SUPPORTED);
}

TEST(RunKeyAccess, AnAutostartFolderTheUserMayNotWriteDeniesOpeningForWriting) {
    ScratchConfig scratch;
    fs::create_directories(scratch.AutostartFolder());
    MakeReadOnly(scratch.ConfigHome());
    PermissionsHonoured honoured;
    HKEY key = nullptr;
    // Write access is judged when the key is opened, not at the first write. Reading stays
    // possible, and the absent entry is simply no value.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_ALL_ACCESS, &key),
              ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(GetBytes(key, "Veltrane Startup"), std::nullopt);
    RegCloseKey(key);
}

TEST(AutostartFileName, IsTheSameForEveryCaseAndDistinctForDistinctNames) {
    struct Case {
        const char* name;
        const char* file;
    };
    // Letters are lowered and a space becomes "-", so a real hyphen must turn into "_2d" to keep
    // the first and third names apart. Dots and slashes are escaped by their hex codes, 2e and 2f,
    // so no name can leave the folder.
    for (Case c : {Case{"Veltrane Startup", "veltrane-startup.desktop"},
                   Case{"VELTRANE startup", "veltrane-startup.desktop"},
                   Case{"Veltrane-Startup", "veltrane_2dstartup.desktop"},
                   Case{"Veltrane", "veltrane.desktop"}, Case{"", "_.desktop"},
                   Case{"../x", "_2e_2e_2fx.desktop"}}) {
        std::string file;
        ASSERT_EQ(AutostartFileName(c.name, file), ERROR_SUCCESS);
        EXPECT_EQ(file, c.file) << c.name;
    }
}

} // namespace
