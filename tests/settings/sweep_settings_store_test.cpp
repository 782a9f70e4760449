#include "platform/registry/registry.h"
#include "settings/registry_access.h"
#include "settings/settings_keys.h"
#include "settings/sweep_settings_store.h"
#include "tests/platform/registry/scratch_config.h"
#include "tests/settings/collecting_reporter.h"
#include "tone/sweep_settings.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

const SweepSettings kDefaults{16000, 20000, 500, 10};

SweepSettings Load() {
    SweepSettings loaded{-7, -7, -7, -7};
    LoadSweepSettings(loaded.frequency1, loaded.frequency2, loaded.delay, loaded.step);
    return loaded;
}

class SweepSettingsStore : public ::testing::Test {
protected:
    std::string SettingsFolder() const {
        return m_scratch.RegistryRoot() + "/HKEY_LOCAL_MACHINE/SOFTWARE/Korvath/Veltrane";
    }
    // Puts raw bytes where a value's file lies, as an editor or a damaged disk might.
    void PutFile(const char* name, const std::string& bytes) {
        fs::create_directories(SettingsFolder());
        WriteFileText(SettingsFolder() + "/=" + name, bytes);
    }

    ScratchConfig m_scratch;
    CollectingReporter m_reporter;
};

TEST_F(SweepSettingsStore, FirstLaunchLoadsTheDefaultsAndCreatesNothing) {
    EXPECT_EQ(Load(), kDefaults);
    EXPECT_FALSE(fs::exists(m_scratch.RegistryRoot()));
    int f1 = 0, f2 = 0, delay = 0, step = 0;
    LoadDefaultSweepSettings(f1, f2, delay, step);
    EXPECT_EQ((SweepSettings{f1, f2, delay, step}), kDefaults);
}

TEST_F(SweepSettingsStore, SavingWritesFourDecimalTextsThatLoadBack) {
    SaveSweepSettings(m_reporter, 17000, 19000, 250, 5);
    EXPECT_TRUE(m_reporter.Take().empty());
    EXPECT_EQ(ReadFileText(SettingsFolder() + "/=Frequency1"), std::string("17000", 6));
    EXPECT_EQ(ReadFileText(SettingsFolder() + "/=Step"), std::string("5", 2));
    EXPECT_EQ(Load(), (SweepSettings{17000, 19000, 250, 5}));
    SaveSweepSettings(m_reporter, 40000, 2147483647, 1, 1);
    EXPECT_EQ(Load(), (SweepSettings{40000, 2147483647, 1, 1}));
    SaveSweepSettings(m_reporter, -5, 20000, 500, 10);
    EXPECT_EQ(ReadFileText(SettingsFolder() + "/=Frequency1"), std::string("-5", 3));
}

TEST_F(SweepSettingsStore, StoredTextsLoadAsLeadingIntegersAndBadOnesBringBackTheDefaults) {
    struct Case {
        std::map<std::string, std::string> files; // on top of a good set
        SweepSettings expected;
    };
    const Case cases[] = {
        {{{"Step", std::string("0", 2)}}, kDefaults},
        {{{"Delay", std::string("abc", 4)}}, kDefaults},
        {{{"Frequency1", std::string("16000 abc", 10)}}, {16000, 19000, 250, 5}},
        {{{"Frequency1", "  +15000"}}, {15000, 19000, 250, 5}},
        {{{"Frequency2", std::string("40000", 6)}}, {17000, 40000, 250, 5}},
        {{{"Frequency2", "99999999999999999999999"}}, {17000, INT_MAX, 250, 5}},
        {{{"Delay", "-99999999999999999999999"}}, kDefaults},
        {{{"Delay", "-1"}}, kDefaults},
        {{{"Step", "\t\n 7 8"}}, {17000, 19000, 250, 7}},
        {{{"Step", "+-3"}}, kDefaults},
        {{{"Step", "0x10"}}, kDefaults},
        {{{"Delay", std::string("\x7f"
                                "ELF\x02\x01\x01\x00",
                                8)}},
         kDefaults},
        {{{"Delay", std::string(300, '5')}}, {17000, 19000, 19000, 5}},
        {{{"Step", std::string("12\0"
                               "99",
                               5)}},
         {17000, 19000, 250, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.begin()->first + "=" + c.files.begin()->second.substr(0, 30));
        SaveSweepSettings(m_reporter, 17000, 19000, 250, 5);
        for (const auto& [name, bytes] : c.files) {
            PutFile(name.c_str(), bytes);
        }
        EXPECT_EQ(Load(), c.expected);
    }
    EXPECT_TRUE(m_reporter.Take().empty());
}

TEST_F(SweepSettingsStore, AValueThatCannotBeReadRepeatsTheOneBeforeIt) {
    struct Case {
        const char* missing;
        SweepSettings expected;
    };
    for (Case c :
         {Case{"Frequency1", kDefaults}, Case{"Frequency2", {17000, 17000, 250, 5}},
          Case{"Delay", {17000, 19000, 19000, 5}}, Case{"Step", {17000, 19000, 250, 250}}}) {
        SCOPED_TRACE(c.missing);
        SaveSweepSettings(m_reporter, 17000, 19000, 250, 5);
        ASSERT_TRUE(DeleteRegistryValue(HKEY_LOCAL_MACHINE, kSettingsKey, c.missing));
        EXPECT_EQ(Load(), c.expected);
        // A folder where the value's file should be reads the same as no value.
        fs::create_directory(SettingsFolder() + "/=" + c.missing);
        EXPECT_EQ(Load(), c.expected);
        SaveSweepSettings(m_reporter, 17000, 19000, 250, 5);
        EXPECT_EQ(m_reporter.Take(),
                  std::vector<std::string>{std::string("Error when saving ") + c.missing});
        fs::remove(SettingsFolder() + "/=" + c.missing);
    }
}

TEST_F(SweepSettingsStore, AStoreTheUserMayNotWriteReportsEveryFailureInOrder) {
    const std::vector<std::string> expected = {
        "Cannot create key in registry", "Cannot create key in registry",
        "Error when saving Frequency1",  "Error when saving Frequency2",
        "Error when saving Delay",       "Error when saving Step"};
    // Once with no store at all, once with the keys there but read-only.
    MakeReadOnly(m_scratch.ConfigHome());
    {
        PermissionsHonoured honoured;
        SaveSweepSettings(m_reporter, 16000, 20000, 500, 10);
        EXPECT_EQ(m_reporter.Take(), expected);
        EXPECT_EQ(Load(), kDefaults);
    }
    fs::permissions(m_scratch.ConfigHome(), fs::perms::owner_all);
    SaveSweepSettings(m_reporter, 17000, 19000, 250, 5);
    ASSERT_TRUE(m_reporter.Take().empty());
    MakeReadOnly(m_scratch.ConfigHome());
    PermissionsHonoured honoured;
    SaveSweepSettings(m_reporter, 16000, 20000, 500, 10);
    EXPECT_EQ(m_reporter.Take(), expected);
    EXPECT_EQ(Load(), (SweepSettings{17000, 19000, 250, 5}));
}

} // namespace
