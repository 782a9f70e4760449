/*
 * Checks the helpers that read, write and delete registry texts, against a scratch store that
 * keeps each value as a file. Some tests write through the helpers and look at the file; others
 * store raw bytes with the plain registry calls and read them through the helpers. A failed read
 * leaves the caller's text alone, and the reason is left in the last error. Tests set that to 0
 * before a failing call, so an old code can't pass for a new one.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/registry/registry.h"
#include "settings/registry_access.h"
#include "tests/platform/registry/scratch_config.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kKey = "SOFTWARE\\Korvath\\Veltrane";

class RegistryAccess : public ::testing::Test {
protected:
    // The scratch store is a member and so exists before SetUp runs; the key is made inside it.
    void SetUp() override { ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, kKey)); }

    // Stores the bytes exactly, as an earlier writer may have.
    void StoreRaw(const char* name, const std::string& bytes) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
        // The size leaves out the string's own terminator, so a zero byte is stored only where the
        // test put one among the bytes.
        ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // A value's file lies in the folder of its key and is named "=" plus the value's name.
    std::string ValueFile(const char* name) const {
        return ReadFileText(m_scratch.RegistryRoot() +
                            "/HKEY_LOCAL_MACHINE/SOFTWARE/Korvath/Veltrane/=" + name);
    }

    ScratchConfig m_scratch;
};

TEST_F(RegistryAccess, WritesTextWithItsZeroAndReadsUpToTheFirstZero) {
    ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, kKey, "Delay", "500"));
    // Length 4 takes in the literal's terminating zero, so the file must hold three digits and a
    // zero byte.
    EXPECT_EQ(ValueFile("Delay"), std::string("500", 4));
    std::string text = "old";
    ASSERT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, kKey, "Delay", text));
    EXPECT_EQ(text, "500");

    struct Case {
        std::string stored;
        std::string read;
    };
    // The literal "12\0" is split from "34" because "\034" would be read as a single octal escape.
    // The longest texts use 260 bytes: 259 sevens with a zero, or 260 eights without one. The
    // second must come back whole, so the reader can't count on a stored terminator.
    for (const Case& c : {Case{"16000", "16000"},
                          Case{std::string("12\0"
                                           "34",
                                           5),
                               "12"},
                          Case{"", ""}, Case{std::string(259, '7') + '\0', std::string(259, '7')},
                          Case{std::string(260, '8'), std::string(260, '8')}}) {
        StoreRaw("Raw", c.stored);
        ASSERT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, kKey, "Raw", text));
        EXPECT_EQ(text, c.read);
    }
}

TEST_F(RegistryAccess, FailuresLeaveTheTextAndSetTheLastError) {
    struct Case {
        const char* key;
        const char* value;
        std::string stored; // stored under "Long" before reading
        LONG code;
    };
    // 260 nines and a zero make 261 bytes, one more than can be read, and the read fails instead
    // of returning a shortened text. A missing value and a missing key give the same code, while
    // ".." in a key path is refused as a bad name.
    for (const Case& c : {Case{kKey, "Missing", "", ERROR_FILE_NOT_FOUND},
                          Case{"SOFTWARE\\Nowhere", "Delay", "", ERROR_FILE_NOT_FOUND},
                          Case{kKey, "Long", std::string(260, '9') + '\0', ERROR_MORE_DATA},
                          Case{kKey, "Long", std::string(4000, '9'), ERROR_MORE_DATA},
                          Case{"..\\x", "Delay", "", ERROR_INVALID_NAME}}) {
        SCOPED_TRACE(c.value);
        // Runs for each case, also for those that read another value and make no use of "Long".
        StoreRaw("Long", c.stored);
        std::string text = "untouched";
        SetLastError(0);
        EXPECT_FALSE(ReadRegistryString(HKEY_LOCAL_MACHINE, c.key, c.value, text));
        EXPECT_EQ(text, "untouched");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.code));
    }
}

TEST_F(RegistryAccess, WritingNeedsTheKeyAndDeletingNeedsTheValue) {
    SetLastError(0);
    EXPECT_FALSE(WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later", "Step", "10"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later"));
    // Creating a key that exists succeeds, and the lower-case name finds the same key.
    ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, "software\\later"));
    EXPECT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later", "Step", "10"));

    SetLastError(0);
    // "Step" exists at this point, but under the other key, so the delete must not find it here.
    EXPECT_FALSE(DeleteRegistryValue(HKEY_LOCAL_MACHINE, kKey, "Step"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The lower-case name removes the value written as "Step", as the read below confirms.
    EXPECT_TRUE(DeleteRegistryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later", "step"));
    std::string text;
    EXPECT_FALSE(ReadRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later", "Step", text));
}

TEST_F(RegistryAccess, AStoreTheUserMayNotWriteDeniesCreateWriteAndDelete) {
    ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, kKey, "Step", "10"));
    // The value has to be stored before this, since afterwards the store takes nothing new.
    MakeReadOnly(m_scratch.ConfigHome());
    PermissionsHonoured honoured;
    SetLastError(0);
    EXPECT_FALSE(CreateRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvath\\Other"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // What is already there needs no write: an existing key and an unchanged value succeed.
    EXPECT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, kKey));
    EXPECT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, kKey, "Step", "10"));
    SetLastError(0);
    EXPECT_FALSE(WriteRegistryString(HKEY_LOCAL_MACHINE, kKey, "Step", "20"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    SetLastError(0);
    EXPECT_FALSE(DeleteRegistryValue(HKEY_LOCAL_MACHINE, kKey, "Step"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    std::string text;
    EXPECT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, kKey, "Step", text));
    // The refused write and the refused delete both left the stored text as it was.
    EXPECT_EQ(text, "10");
}

} // namespace
