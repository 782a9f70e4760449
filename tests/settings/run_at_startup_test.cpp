/*
 * Switches run-at-startup on and off in a scratch configuration and checks the autostart entry,
 * the program path in it and the errors reported. The entry names the program that switched it on,
 * so the test of an awkward path copies this test program, starts the copy and lets it write its
 * own entry. An environment variable tells the copy to do that and end, and the same mechanism
 * then shows that the finished entry can start the program.
 */
#include "platform/base/module_path.h"
#include "platform/registry/autostart_entry.h"
#include "settings/run_at_startup.h"
#include "tests/platform/registry/scratch_config.h"
#include "tests/settings/collecting_reporter.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSwitchOnVariable = "VELTRANE_TEST_SWITCH_RUN_AT_STARTUP_ON";

// When this program is started with the variable set, as a desktop starts an autostart entry,
// it switches run-at-startup on from wherever it was started and ends at once.
struct SwitchOnWhenAsked {
    // Runs while static objects are built, before main, so a copy started with the variable set
    // ends without running a single test. The variable's name is a compile-time constant and is
    // ready by then.
    SwitchOnWhenAsked() {
        if (std::getenv(kSwitchOnVariable) != nullptr) {
            CollectingReporter reporter;
            SetRunAtStartup(reporter, true);
            // The exit status is all the parent sees: 1 if anything was reported, else 0.
            _exit(reporter.Take().empty() ? 0 : 1);
        }
    }
} g_switchOnWhenAsked;

// The buffer starts zeroed, so a call that writes nothing gives an empty string.
std::string ThisProgram() {
    char path[PATH_MAX] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    return path;
}

// The Exec line of the entry as a launcher reads it, and the arguments it splits into.
std::vector<std::string> EntryArguments(const std::string& entry, std::string& exec) {
    // The leading newline keeps a key such as TryExec from matching, and 6 is the length of the
    // text searched for. The entry must have an Exec line, and not as its first line.
    std::size_t start = entry.find("\nExec=") + 6;
    std::string raw = entry.substr(start, entry.find('\n', start) - start);
    exec.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Undoes the file's own escaping before the line is split: at a pair of backslashes the
        // index moves to the second one, so a\\b becomes a\b.
        i += raw.compare(i, 2, "\\\\") == 0 ? 1 : 0;
        exec += raw[i];
    }
    std::vector<std::string> arguments;
    EXPECT_TRUE(SplitExecLine(exec, arguments));
    return arguments;
}

class RunAtStartup : public ::testing::Test {
protected:
    std::string EntryFile() const {
        return m_scratch.AutostartFolder() + "/veltrane-startup.desktop";
    }

    ScratchConfig m_scratch;
    CollectingReporter m_reporter;
};

TEST_F(RunAtStartup, OnOffAndOffAgain) {
    EXPECT_FALSE(IsRunAtStartup());
    SetRunAtStartup(m_reporter, true);
    EXPECT_TRUE(m_reporter.Take().empty());
    EXPECT_TRUE(IsRunAtStartup());
    std::string exec;
    // The program's path must be the only argument.
    EXPECT_EQ(EntryArguments(ReadFileText(EntryFile()), exec),
              std::vector<std::string>{ThisProgram()});
    // Switching on makes sure the settings keys exist as well.
    EXPECT_TRUE(fs::is_directory(m_scratch.RegistryRoot() +
                                 "/HKEY_LOCAL_MACHINE/SOFTWARE/Korvath/Veltrane"));

    SetRunAtStartup(m_reporter, false);
    EXPECT_FALSE(IsRunAtStartup());
    EXPECT_FALSE(fs::exists(EntryFile()));
    // Switching off when no entry exists is not an error and reports nothing.
    SetRunAtStartup(m_reporter, false);
    EXPECT_FALSE(IsRunAtStartup());
    EXPECT_TRUE(m_reporter.Take().empty());
}

// Only the presence of the file counts. An entry for another program or bytes that are no entry at
// all still mean on, while a proper entry under another file name does not.
TEST_F(RunAtStartup, AnyEntryUnderTheNameCounts) {
    fs::create_directories(m_scratch.AutostartFolder());
    WriteFileText(EntryFile(), "[Desktop Entry]\nType=Application\nExec=/somewhere/else --x\n");
    EXPECT_TRUE(IsRunAtStartup());
    WriteFileText(EntryFile(), "not a desktop entry at all \x01\x02");
    EXPECT_TRUE(IsRunAtStartup());
    WriteFileText(m_scratch.AutostartFolder() + "/veltrane.desktop", "[Desktop Entry]\nExec=/t\n");
    fs::remove(EntryFile());
    EXPECT_FALSE(IsRunAtStartup());
}

TEST_F(RunAtStartup, TheEntryStartsTheProgramFromAPathWithASpace) {
    // A space and double quotes in the path would break the command apart unless the Exec line
    // quotes and escapes them.
    std::string folder = m_scratch.Top() + "/Program Files/Veltrane \"test\"";
    fs::create_directories(folder);
    std::string copy = folder + "/settings tests";
    fs::copy_file(ThisProgram(), copy);
    fs::permissions(copy, fs::perms::owner_all);

    // Set before the fork so that the child inherits it, and kept until the entry has been started
    // through the shell below.
    setenv(kSwitchOnVariable, "1", 1);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(copy.c_str(), copy.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. The child must end here, or it would go on running the
        // tests as a second copy of the parent.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string exec;
    ASSERT_EQ(EntryArguments(ReadFileText(EntryFile()), exec), std::vector<std::string>{copy});

    // Start the entry the way a desktop does: "%%" expanded, then split by the shell's rules.
    fs::remove(EntryFile());
    std::string command;
    // Copies one character and skips the second of a "%%" pair, so "50%%" becomes "50%".
    for (std::size_t i = 0; i < exec.size(); ++i) {
        command += exec[i];
        i += exec.compare(i, 2, "%%") == 0 ? 1 : 0;
    }
    status = std::system(command.c_str());
    unsetenv(kSwitchOnVariable);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_TRUE(IsRunAtStartup());
}

TEST_F(RunAtStartup, AStoreTheUserMayNotWriteReportsKeysAndEntry) {
    MakeReadOnly(m_scratch.ConfigHome());
    PermissionsHonoured honoured;
    SetRunAtStartup(m_reporter, true);
    EXPECT_EQ(m_reporter.Take(), (std::vector<std::string>{"Cannot create key in registry",
                                                           "Cannot create key in registry",
                                                           "Cannot set program run on startup"}));
    EXPECT_FALSE(IsRunAtStartup());
    // The two key reports come again, but with no entry in place there is nothing to remove and no
    // third report.
    SetRunAtStartup(m_reporter, false);
    EXPECT_EQ(m_reporter.Take(), (std::vector<std::string>{"Cannot create key in registry",
                                                           "Cannot create key in registry"}));
}

} // namespace
