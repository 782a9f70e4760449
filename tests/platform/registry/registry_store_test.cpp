/*
 * Exercises the registry calls against a store of plain folders and files, where a key is a folder
 * and a value is a file whose name starts with "=". Tests write through the calls and then look at
 * the disk, or change the disk behind the store's back and check what the calls report. Between
 * them they pin case-insensitive lookup, exact bytes, buffer sizes, access rights, refused names
 * and behaviour on foreign files. The last test leaves the fixture aside and checks which
 * environment variable decides where the store lies.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/registry/registry.h"
#include "tests/platform/registry/registry_test_helpers.h"
#include "tests/platform/registry/scratch_config.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Lists one folder level with the exact spelling on disk. Dot files are included, so a temporary
// file left behind by a write would make a comparison fail.
std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class RegistryStore : public ::testing::Test {
protected:
    ScratchConfig m_scratch;
    std::string HiveFolder() const { return m_scratch.RegistryRoot() + "/HKEY_LOCAL_MACHINE"; }
};

TEST_F(RegistryStore, KeysAndValuesAreOneWhateverTheCaseAndKeepTheirFirstCase) {
    HKEY key = nullptr;
    KeyCloser closer(key);
    DWORD disposition = 0;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath\\Veltrane", key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The length 6 takes in the terminating zero after the five digits, and the read through the
    // second handle must return it.
    ASSERT_EQ(SetText(key, "Frequency1", std::string("16000", 6)), ERROR_SUCCESS);

    HKEY other = nullptr;
    KeyCloser otherCloser(other);
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "software\\KORVATH\\veltrane", other, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(GetBytes(other, "FREQUENCY1"), std::string("16000", 6));
    ASSERT_EQ(SetText(other, "frequency1", "17000"), ERROR_SUCCESS);
    // The change was made through another handle and spelling; the first handle must see it rather
    // than an earlier copy.
    EXPECT_EQ(GetBytes(key, "Frequency1"), "17000");

    // One entry at each level shows that the second spelling made no folder or file of its own and
    // that the first spelling was kept.
    EXPECT_EQ(Entries(HiveFolder()), std::set<std::string>{"SOFTWARE"});
    EXPECT_EQ(Entries(HiveFolder() + "/SOFTWARE"), std::set<std::string>{"Korvath"});
    EXPECT_EQ(Entries(HiveFolder() + "/SOFTWARE/Korvath/Veltrane"),
              std::set<std::string>{"=Frequency1"});
}

TEST_F(RegistryStore, ValueFilesHoldTheBytesExactly) {
    HKEY key = nullptr;
    KeyCloser closer(key);
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Test", key), ERROR_SUCCESS);
    // The first two cases differ only in the terminating zero. The others cover empty data, bytes
    // that are not text and a length of several thousand.
    const std::string cases[] = {std::string("500", 4), "500", "", std::string("\x00\xff\x01", 3),
                                 std::string(5000, 'x')};
    for (const std::string& bytes : cases) {
        ASSERT_EQ(SetText(key, "Delay", bytes), ERROR_SUCCESS);
        EXPECT_EQ(GetBytes(key, "Delay"), bytes);
        // Comparing the file as well shows that the bytes are stored raw, with no header or added
        // terminator that a read could hide.
        EXPECT_EQ(
            ReadFileText(m_scratch.RegistryRoot() + "/HKEY_CURRENT_USER/Software/Test/=Delay"),
            bytes);
    }
    DWORD type = REG_NONE;
    // With neither buffer nor size given, the query still succeeds and reports the type alone.
    EXPECT_EQ(RegQueryValueExA(key, "Delay", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
}

// kestrune saves its numbers at every launch; an unchanged value must cost no durable write,
// and a changed one must still land, also over a value file that is a link to elsewhere.
TEST_F(RegistryStore, RewritingTheSameBytesLeavesTheFileAsItWas) {
    HKEY key = nullptr;
    KeyCloser closer(key);
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Test", key), ERROR_SUCCESS);
    const std::string file = m_scratch.RegistryRoot() + "/HKEY_CURRENT_USER/Software/Test/=Delay";
    ASSERT_EQ(SetText(key, "Delay", "500"), ERROR_SUCCESS);
    // A write that replaces the file by a new one changes the inode number, so an equal number
    // means the file was left in place. lstat looks at the name itself, not at what a link there
    // points to.
    const auto inode = [&file] {
        struct stat info {};
        return lstat(file.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto first = inode();
    ASSERT_EQ(SetText(key, "Delay", "500"), ERROR_SUCCESS);
    EXPECT_EQ(inode(), first);

    // Each value is close to the one before it: "501" has the length of "500", "50" is a prefix of
    // "501", and "5000" extends "50". A comparison by length or by common prefix alone would miss
    // one of them.
    for (const std::string& bytes : {std::string("501"), std::string("50"), std::string("5000")}) {
        ASSERT_EQ(SetText(key, "Delay", bytes), ERROR_SUCCESS);
        EXPECT_EQ(ReadFileText(file), bytes);
    }

    const std::string elsewhere = m_scratch.ConfigHome() + "/elsewhere";
    // The link's target already holds the bytes about to be written. A check that followed the
    // link would find nothing to change and leave the link in place.
    WriteFileText(elsewhere, "5000");
    fs::remove(file);
    fs::create_symlink(elsewhere, file);
    ASSERT_EQ(SetText(key, "Delay", "5000"), ERROR_SUCCESS);
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(ReadFileText(file), "5000");
}

TEST_F(RegistryStore, AQueryFillsTheBufferOnlyWhenTheValueFits) {
    HKEY key = nullptr;
    KeyCloser closer(key);
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "Sizes", key), ERROR_SUCCESS);
    struct Case {
        DWORD valueSize;
        LONG result;
    };
    // The sizes straddle the 260-byte buffer: 260 still fits exactly, 261 is the first that does
    // not.
    for (Case c : {Case{259, ERROR_SUCCESS}, Case{260, ERROR_SUCCESS}, Case{261, ERROR_MORE_DATA},
                   Case{4096, ERROR_MORE_DATA}}) {
        SCOPED_TRACE(c.valueSize);
        ASSERT_EQ(SetText(key, "Long", std::string(c.valueSize, 'a')), ERROR_SUCCESS);
        BYTE buffer[260];
        // The filler differs from the value's letters, so a first byte that is still "-" proves
        // the buffer was not touched.
        std::fill(std::begin(buffer), std::end(buffer), BYTE{'-'});
        // Goes in as the buffer's capacity and comes back as the value's size, even when the value
        // did not fit, so a caller learns how much room to provide.
        DWORD size = sizeof(buffer);
        // Clearing it first ties the later check to this query and not to an earlier failure.
        SetLastError(0);
        EXPECT_EQ(RegQueryValueExA(key, "Long", nullptr, nullptr, buffer, &size), c.result);
        EXPECT_EQ(size, c.valueSize);
        EXPECT_EQ(buffer[0], c.result == ERROR_SUCCESS ? 'a' : '-');
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.result));
    }
}

TEST_F(RegistryStore, AMissingKeyOrValueIsNotFoundAndSetsTheLastError) {
    HKEY key = nullptr;
    KeyCloser closer(key);
    SetLastError(0);
    // Opening never creates a key, not even when write access is asked for.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath\\Veltrane", 0, KEY_WRITE, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath\\Veltrane", key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "Step"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetBytes(key, "Step"), std::nullopt);
    ASSERT_EQ(SetText(key, "Step", "10"), ERROR_SUCCESS);
    // Deleting ignores case too, and the value is then gone under its original spelling.
    EXPECT_EQ(RegDeleteValueA(key, "STEP"), ERROR_SUCCESS);
    EXPECT_EQ(GetBytes(key, "Step"), std::nullopt);
    EXPECT_EQ(RegDeleteValueA(key, "Step"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryStore, AHandleAllowsOnlyWhatItWasOpenedFor) {
    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "Rights", key), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, "Value", "1"), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The variable still holds the closed handle, so the second close and the write after it must
    // recognise it as stale.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetText(key, "Value", "2"), ERROR_INVALID_HANDLE);

    HKEY reader = nullptr;
    KeyCloser closer(reader);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "rights", 0, KEY_READ, &reader), ERROR_SUCCESS);
    // The refusal comes from the rights this handle was opened with; the same user wrote the value
    // a moment ago through a handle with more.
    EXPECT_EQ(SetText(reader, "Value", "2"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(reader, "Value"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetBytes(reader, "Value"), "1");
    EXPECT_EQ(RegSetValueExA(HKEY_LOCAL_MACHINE, "Value", 0, 4, nullptr, 0),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryStore, KeysOpenRelativeToAnOpenKey) {
    HKEY company = nullptr;
    KeyCloser closer(company);
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath", company), ERROR_SUCCESS);
    HKEY product = nullptr;
    KeyCloser productCloser(product);
    ASSERT_EQ(CreateKey(company, "Veltrane", product), ERROR_SUCCESS);
    ASSERT_EQ(SetText(product, "Step", "10"), ERROR_SUCCESS);
    HKEY again = nullptr;
    KeyCloser againCloser(again);
    // The key was created in two steps, the second relative to an open handle. Finding its value
    // by the full path shows that both routes end in the same folder.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath\\Veltrane", 0, KEY_READ, &again),
              ERROR_SUCCESS);
    EXPECT_EQ(GetBytes(again, "Step"), "10");
}

TEST_F(RegistryStore, NamesThatCouldLeaveTheStoreAreRefused) {
    // Besides dot names and slashes, the list holds leading, trailing and doubled backslashes,
    // which would each give an empty part in the path.
    const char* refused[] = {
        "..",         "SOFTWARE\\..", "..\\..\\etc",         ".",       "a/b", "..\\a",
        "\\SOFTWARE", "SOFTWARE\\",   "SOFTWARE\\\\Korvath", "a\\.\\b", "/etc"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        HKEY key = nullptr;
        SetLastError(0);
        EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, path, key), ERROR_INVALID_NAME);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key), ERROR_INVALID_NAME);
    }
    // Nothing may have appeared beside the configuration folder, and the valid first part of
    // "SOFTWARE\\.." must not have been created before the bad part was found.
    EXPECT_EQ(Entries(m_scratch.Top()), std::set<std::string>{"config"});
    EXPECT_FALSE(fs::exists(m_scratch.RegistryRoot() + "/HKEY_LOCAL_MACHINE/SOFTWARE"));

    // Value names are free text: each lands in one file of its key's folder.
    HKEY key = nullptr;
    KeyCloser closer(key);
    // Unlike the paths above, these parts are accepted, but each needs an escape on disk: the
    // leading dot, the leading "=" and the percent sign, as the folder name below spells out.
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, ".hidden\\=value\\100%", key), ERROR_SUCCESS);
    // "a%2Fb" and "a/b" would share a file if only the slash were escaped. Escaping the percent
    // sign as well gives "=a%252Fb" and "=a%2Fb".
    const char* valueNames[] = {"..", "../../escape", "/etc/passwd", "a%2Fb", "a/b",
                                "",   "\n\t",         "시작"};
    // All names are written before any is read, so two names sharing a file would show as an
    // overwritten value.
    for (const char* name : valueNames) {
        ASSERT_EQ(SetText(key, name, name), ERROR_SUCCESS) << name;
    }
    for (const char* name : valueNames) {
        EXPECT_EQ(GetBytes(key, name), name);
    }
    std::string folder = m_scratch.RegistryRoot() + "/HKEY_LOCAL_MACHINE/%2Ehidden/%3Dvalue/100%25";
    EXPECT_EQ(Entries(folder).size(), std::size(valueNames));
    EXPECT_EQ(Entries(m_scratch.Top()), std::set<std::string>{"config"});
    EXPECT_EQ(Entries(m_scratch.ConfigHome()), std::set<std::string>{"veltrane"});
}

TEST_F(RegistryStore, AKeyNamedLikeAValueStaysApartFromIt) {
    HKEY key = nullptr;
    KeyCloser closer(key);
    // On disk the key is the folder "Delay" and the value the file "=Delay", both inside "Both",
    // so neither stands in the other's way.
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "Both\\Delay", key), ERROR_SUCCESS);
    HKEY parent = nullptr;
    KeyCloser parentCloser(parent);
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "Both", parent), ERROR_SUCCESS);
    ASSERT_EQ(SetText(parent, "Delay", "500"), ERROR_SUCCESS);
    EXPECT_EQ(GetBytes(parent, "Delay"), "500");
    ASSERT_EQ(SetText(key, "Inner", "1"), ERROR_SUCCESS);
    EXPECT_EQ(GetBytes(key, "Inner"), "1");
}

TEST_F(RegistryStore, AStoreTheUserMayNotWriteDeniesEveryChange) {
    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath\\Veltrane", key), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, "Delay", "500"), ERROR_SUCCESS);
    RegCloseKey(key);
    // The key and value must exist before this, since nothing can be added to the store
    // afterwards.
    MakeReadOnly(m_scratch.RegistryRoot());

    PermissionsHonoured honoured;
    // Two of these keys exist already and one does not; CreateKey is denied for all three, so an
    // existing key is no way round the check.
    for (const char* path : {"SOFTWARE\\Korvath", "SOFTWARE\\Korvath\\Veltrane", "SOFTWARE\\New"}) {
        SCOPED_TRACE(path);
        HKEY created = nullptr;
        SetLastError(0);
        EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, path, created), ERROR_ACCESS_DENIED);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    HKEY writer = nullptr;
    EXPECT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath\\Veltrane", 0, KEY_WRITE, &writer),
        ERROR_ACCESS_DENIED);
    // A root is used without being opened, so the denial has to come from the call itself. The
    // value does not exist, yet the answer is access denied and not "not found".
    EXPECT_EQ(RegDeleteValueA(HKEY_LOCAL_MACHINE, "Anything"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetText(HKEY_LOCAL_MACHINE, "Anything", "1"), ERROR_ACCESS_DENIED);

    HKEY reader = nullptr;
    KeyCloser closer(reader);
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath\\Veltrane", 0, KEY_READ, &reader),
        ERROR_SUCCESS);
    EXPECT_EQ(GetBytes(reader, "Delay"), "500");
}

TEST_F(RegistryStore, AConfigFolderTheUserMayNotWriteDeniesTheFirstKey) {
    // Here the store itself is still missing and cannot be made. Creating reports the denial,
    // while opening for reading merely finds no key.
    MakeReadOnly(m_scratch.ConfigHome());
    PermissionsHonoured honoured;
    HKEY key = nullptr;
    EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE", key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryStore, AnUnreadableStoreDeniesOpening) {
    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE", key), ERROR_SUCCESS);
    RegCloseKey(key);
    fs::permissions(m_scratch.RegistryRoot(), fs::perms::none);
    PermissionsHonoured honoured;
    // The key exists but cannot be reached, and that must be told apart from a missing key, which
    // would give ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key),
              ERROR_ACCESS_DENIED);
}

TEST_F(RegistryStore, ForeignFilesInTheStoreDoNotBreakIt) {
    HKEY key = nullptr;
    KeyCloser closer(key);
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath\\Veltrane", key), ERROR_SUCCESS);
    std::string folder = m_scratch.RegistryRoot() + "/HKEY_LOCAL_MACHINE/SOFTWARE/Korvath/Veltrane";
    ASSERT_EQ(SetText(key, "Step", "10"), ERROR_SUCCESS);
    // A folder where a value file belongs: it reads as no value and is not replaced, so writing
    // "Delay" is denied.
    fs::create_directory(folder + "/=Delay");
    // The literal is split after \x7f because the "E" that follows is a hex digit and would be
    // taken into the escape. The length 7 keeps the zero byte in the middle.
    WriteFileText(folder + "/=Garbage", std::string("\x7f"
                                                    "ELF\x00\x01\xfe",
                                                    7));
    // A plain file without the "=" prefix is neither a key, which needs a folder, nor a value.
    WriteFileText(folder + "/Frequency1", "not a key");
    WriteFileText(folder + "/.tmp-1-1", "left by a crash");

    EXPECT_EQ(GetBytes(key, "Delay"), std::nullopt);
    EXPECT_EQ(SetText(key, "Delay", "500"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetBytes(key, "Garbage"), std::string("\x7f"
                                                    "ELF\x00\x01\xfe",
                                                    7));
    HKEY notKey = nullptr;
    EXPECT_EQ(RegOpenKeyExA(key, "Frequency1", 0, KEY_READ, &notKey), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetBytes(key, "Frequency1"), std::nullopt);
    EXPECT_EQ(GetBytes(key, "Step"), "10");
}

// A named pipe, a device or a symlink to either where a value's file lies would hold up any
// open for ever; they read as no value, and a write puts a file in their place.
TEST_F(RegistryStore, ValuesThatAreNoRegularFilesReadAsNoneAndAreReplacedWithoutWaiting) {
    HKEY key = nullptr;
    KeyCloser closer(key);
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath\\Veltrane", key), ERROR_SUCCESS);
    std::string folder = m_scratch.RegistryRoot() + "/HKEY_LOCAL_MACHINE/SOFTWARE/Korvath/Veltrane";
    std::string pipe = m_scratch.Top() + "/pipe";
    // This pipe lies outside the key's folder, so the last check can tell whether writing "Step"
    // replaced the link or touched its target.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder + "/=Delay").c_str(), 0600), 0);
    fs::create_symlink(pipe, folder + "/=Step");
    fs::create_symlink("/dev/zero", folder + "/=Frequency1");
    for (const char* name : {"Delay", "Step", "Frequency1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetBytes(key, name), std::nullopt);
        ASSERT_EQ(SetText(key, name, "500"), ERROR_SUCCESS);
        // symlink_status does not follow links, so this proves that the name itself is now a
        // regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder + "/=" + name)));
        EXPECT_EQ(GetBytes(key, name), "500");
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST(RegistryRoot, FollowsXdgConfigHomeOrTheHomeFolder) {
    ScratchConfig scratch;
    // The fallback cases below create keys under HOME, so it points into the scratch folder and
    // the user's real configuration stays untouched.
    std::string home = scratch.Top() + "/home";
    fs::create_directories(home);
    const char* savedHome = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = savedHome != nullptr ? savedHome : "";
    setenv("HOME", home.c_str(), 1);
    struct Case {
        const char* configHome; // null: unset
        std::string expected;
    };
    // A relative XDG_CONFIG_HOME is treated like an unset one, so both fall back to .config under
    // HOME. An absolute path is used as given.
    for (const Case& c : {Case{nullptr, home + "/.config/veltrane/registry"},
                          Case{"relative/config", home + "/.config/veltrane/registry"},
                          Case{scratch.ConfigHome().c_str(), scratch.RegistryRoot()}}) {
        SCOPED_TRACE(c.configHome != nullptr ? c.configHome : "(unset)");
        if (c.configHome != nullptr) {
            setenv("XDG_CONFIG_HOME", c.configHome, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        HKEY key = nullptr;
        // Creating a key makes the chosen root visible on disk. The variables change between
        // rounds of one process, so a location remembered from the first round would fail the
        // last.
        ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Where", key), ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_TRUE(fs::is_directory(c.expected + "/HKEY_CURRENT_USER/Where"));
    }
    setenv("HOME", saved.c_str(), 1);
}

} // namespace
