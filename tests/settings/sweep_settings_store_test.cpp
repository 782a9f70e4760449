/*
 * Saves the four sweep settings as decimal texts and loads them back from a scratch registry,
 * after damaging value files, taking away write permission or filling the disk. Two fallbacks must
 * be kept apart: a value that can't be read takes its own default and leaves the others alone,
 * while one that reads as an unusable number brings back all four defaults. Failed saves go to the
 * reporter in a fixed order and to stderr with path and reason. Reports pile up until Take empties
 * them, so each check covers what came since the last Take.
 */
#include "platform/registry/registry.h"
#include "settings/registry_access.h"
#include "settings/settings_keys.h"
#include "settings/sweep_settings_store.h"
#include "tests/platform/registry/scratch_config.h"
#include "tests/settings/collecting_reporter.h"
#include "tone/sweep_settings.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The order is frequency 1, frequency 2, delay, step, as in the expected sets below.
const SweepSettings kDefaults{16000, 20000, 500, 10};

SweepSettings Load() {
    // -7 is neither a default nor a value the tests store, so a field that loading leaves unset
    // shows up in the comparison.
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
        // Makes the folder if need be, so a file can be placed before anything was saved.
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
    // Length 6 is five digits and the terminating zero.
    EXPECT_EQ(ReadFileText(SettingsFolder() + "/=Frequency1"), std::string("17000", 6));
    EXPECT_EQ(ReadFileText(SettingsFolder() + "/=Step"), std::string("5", 2));
    EXPECT_EQ(Load(), (SweepSettings{17000, 19000, 250, 5}));
    // The largest int must survive the way to text and back.
    SaveSweepSettings(m_reporter, 40000, 2147483647, 1, 1);
    EXPECT_EQ(Load(), (SweepSettings{40000, 2147483647, 1, 1}));
    // Saving doesn't check the range: a negative frequency is written as it stands.
    SaveSweepSettings(m_reporter, -5, 20000, 500, 10);
    EXPECT_EQ(ReadFileText(SettingsFolder() + "/=Frequency1"), std::string("-5", 3));
}

TEST_F(SweepSettingsStore, StoredTextsLoadAsLeadingIntegersAndBadOnesBringBackTheDefaults) {
    struct Case {
        std::map<std::string, std::string> files; // on top of a good set
        SweepSettings expected;
    };
    // Each text is read as leading white space, an optional sign and digits, up to the first other
    // character. "16000 abc" gives 16000 and "\t\n 7 8" gives 7, while "0x10" stops at the x and
    // counts as 0, which is no valid step. A text with no number, such as "abc" or "+-3", also
    // brings back all defaults. A number too large becomes INT_MAX and is accepted. 300 fives are
    // too long to be read at all, so only the delay falls back, to 500. "\x7f" stands apart
    // because E would count as another hex digit.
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
        {{{"Delay", std::string(300, '5')}}, {17000, 19000, 500, 5}},
        {{{"Step", std::string("12\0"
                               "99",
                               5)}},
         {17000, 19000, 250, 12}},
    };
    for (const Case& c : cases) {
        // Cuts the text to 30 characters, as one case holds 300.
        SCOPED_TRACE(c.files.begin()->first + "=" + c.files.begin()->second.substr(0, 30));
        // Each case starts from the same good set, so the damage of the one before is overwritten.
        SaveSweepSettings(m_reporter, 17000, 19000, 250, 5);
        for (const auto& [name, bytes] : c.files) {
            PutFile(name.c_str(), bytes);
        }
        EXPECT_EQ(Load(), c.expected);
    }
    // Neither loading bad texts nor saving over them counts as an error to report.
    EXPECT_TRUE(m_reporter.Take().empty());
}

// One lost value must not spoil the rest: it stands for its own default and the others load as
// stored, whether it is missing, too long, a folder or a named pipe.
TEST_F(SweepSettingsStore, AValueThatCannotBeReadTakesItsOwnDefaultAndTheOthersKeepTheirs) {
    struct Case {
        const char* name;
        SweepSettings expected;
    };
    const Case cases[] = {{"Frequency1", {16000, 19000, 250, 5}},
                          {"Frequency2", {17000, 20000, 250, 5}},
                          {"Delay", {17000, 19000, 500, 5}},
                          {"Step", {17000, 19000, 250, 10}}};
    enum class Damage { Missing, Oversized, Folder, Pipe };
    // Each kind of damage is tried on each of the four values, 16 rounds in all.
    for (Damage damage : {Damage::Missing, Damage::Oversized, Damage::Folder, Damage::Pipe}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " damage " + std::to_string(int(damage)));
            SaveSweepSettings(m_reporter, 17000, 19000, 250, 5);
            // The value goes first in each round: it is the whole damage for Missing, and a folder
            // or a pipe can only be made where no file stands.
            ASSERT_TRUE(DeleteRegistryValue(HKEY_LOCAL_MACHINE, kSettingsKey, c.name));
            std::string file = SettingsFolder() + "/=" + c.name;
            if (damage == Damage::Oversized) {
                // 300 bytes are more than a read accepts, though each one is a digit.
                PutFile(c.name, std::string(300, '7'));
            } else if (damage == Damage::Folder) {
                fs::create_directory(file);
            } else if (damage == Damage::Pipe) {
                // Opening a pipe that has no writer can block, so a load that waited on it would
                // hang here.
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            }
            EXPECT_EQ(Load(), c.expected);
            // Saved back, the set is what was loaded: the lost value comes back as its default.
            SweepSettings loaded = Load();
            SaveSweepSettings(m_reporter, loaded.frequency1, loaded.frequency2, loaded.delay,
                              loaded.step);
            std::vector<std::string> expectedReports;
            // A save can replace a missing file, an overlong one or a pipe, but not a folder, so
            // only that value is reported. The folder is then removed by hand; left in place, it
            // would make the first save of the same value's pipe round fail.
            if (damage == Damage::Folder) {
                expectedReports.push_back(std::string("Error when saving ") + c.name);
                fs::remove(file);
            } else {
                EXPECT_EQ(Load(), c.expected);
            }
            EXPECT_EQ(m_reporter.Take(), expectedReports);
        }
    }
}

TEST_F(SweepSettingsStore, AStoreTheUserMayNotWriteReportsEveryRealFailureInOrder) {
    const std::vector<std::string> saves = {"Error when saving Frequency1",
                                            "Error when saving Frequency2",
                                            "Error when saving Delay", "Error when saving Step"};
    // The two key failures come first. Saving carries on after them, so the four value failures
    // follow and six reports are expected.
    std::vector<std::string> withKeys = {"Cannot create key in registry",
                                         "Cannot create key in registry"};
    withKeys.insert(withKeys.end(), saves.begin(), saves.end());
    // With no store at all, the keys and the values fail; each says where and why on stderr.
    MakeReadOnly(m_scratch.ConfigHome());
    {
        PermissionsHonoured honoured;
        ::testing::internal::CaptureStderr();
        SaveSweepSettings(m_reporter, 16000, 20000, 500, 10);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(m_reporter.Take(), withKeys);
        // The colon right after Korvath matters: the message must name that level of the path and
        // not the deeper settings folder.
        EXPECT_NE(said.find("Cannot create key in registry: " + m_scratch.RegistryRoot() +
                            "/HKEY_LOCAL_MACHINE/SOFTWARE/Korvath: permission denied\n"),
                  std::string::npos)
            << said;
        // Checked up to the path only; the reason that follows is left open here.
        EXPECT_NE(said.find("Error when saving Step: " + SettingsFolder() + "/=Step: "),
                  std::string::npos)
            << said;
        EXPECT_EQ(Load(), kDefaults);
    }
    // Write permission comes back just long enough to store a good set, so that the next saves
    // meet keys and values that exist.
    fs::permissions(m_scratch.ConfigHome(), fs::perms::owner_all);
    SaveSweepSettings(m_reporter, 17000, 19000, 250, 5);
    ASSERT_TRUE(m_reporter.Take().empty());
    MakeReadOnly(m_scratch.ConfigHome());
    PermissionsHonoured honoured;
    // The keys are there, so only the changed values fail.
    SaveSweepSettings(m_reporter, 16000, 20000, 500, 10);
    // All four values differ from the stored ones, so each needs a write and fails. The load below
    // shows that the old set is still complete.
    EXPECT_EQ(m_reporter.Take(), saves);
    EXPECT_EQ(Load(), (SweepSettings{17000, 19000, 250, 5}));
    // Saving what is stored needs no write at all: nothing to report, not even on stderr.
    ::testing::internal::CaptureStderr();
    SaveSweepSettings(m_reporter, 17000, 19000, 250, 5);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(m_reporter.Take().empty());
    ::testing::internal::CaptureStderr();
    // Only the delay changes, from 250 to 300. Comparing the whole of stderr shows that the three
    // unchanged values say nothing.
    SaveSweepSettings(m_reporter, 17000, 19000, 300, 5);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "veltrane: Error when saving Delay: " + SettingsFolder() +
                  "/=Delay: permission denied\n");
    EXPECT_EQ(m_reporter.Take(), std::vector<std::string>{"Error when saving Delay"});
}

// The settings folder's disk is full: values already stored need no room and say nothing;
// a changed one fails with its message, and stderr says where and why.
TEST(SweepSettingsStoreOnAFullDisk, OnlyChangedValuesFailAndSayWhy) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a small filesystem";
    }
    // mkdtemp writes the chosen name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/veltrane-full-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string mountPoint = pattern;
    // 64k is small enough to fill quickly. If the mount is refused, the new folder is removed
    // first, because the skip leaves the test at once.
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
        fs::remove(mountPoint);
        GTEST_SKIP() << "this machine does not allow mounting a tmpfs";
    }
    {
        // Lives in an inner block so that it is gone before the filesystem its files lie on is
        // unmounted.
        ScratchConfig scratch(mountPoint);
        CollectingReporter reporter;
        SaveSweepSettings(reporter, 17000, 19000, 250, 5);
        ASSERT_TRUE(reporter.Take().empty());
        // Fill every byte that is left.
        {
            std::ofstream filler(mountPoint + "/filler", std::ios::binary);
            std::string block(4096, 'x');
            // The stream itself is the loop condition. Flushing after each block pushes the bytes
            // out at once, so running out of room puts the stream into a failed state and ends the
            // loop.
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
                filler.flush();
            }
        }
        ::testing::internal::CaptureStderr();
        SaveSweepSettings(reporter, 17000, 19000, 250, 5);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(reporter.Take().empty());

        ::testing::internal::CaptureStderr();
        // The delay goes from 250 to 300. The text is no longer than before, but a changed value
        // still has to be written, and that needs room.
        SaveSweepSettings(reporter, 17000, 19000, 300, 5);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(reporter.Take(), std::vector<std::string>{"Error when saving Delay"});
        EXPECT_NE(said.find("Error when saving Delay: " + scratch.RegistryRoot()),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(": no space left on the device\n"), std::string::npos) << said;
        SweepSettings loaded{};
        LoadSweepSettings(loaded.frequency1, loaded.frequency2, loaded.delay, loaded.step);
        // The old delay of 250 must still be there: a write that fails for lack of room may not
        // empty or cut the stored text.
        EXPECT_EQ(loaded, (SweepSettings{17000, 19000, 250, 5}));
    }
    // Detaches the filesystem even if something still holds it open, which leaves an empty folder
    // to remove.
    umount2(mountPoint.c_str(), MNT_DETACH);
    fs::remove(mountPoint);
}

} // namespace
