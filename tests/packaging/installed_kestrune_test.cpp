// The installed kestrune on a real desktop: the autostart entry its check box writes starts
// the program where it was installed, and still does after a package upgrade has replaced the
// program's file while it runs.
#include "platform/registry/autostart_entry.h"
#include "tests/kestrune/e2e/kestrune_desktop.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace kestrune_controls;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program the entry's Exec line starts: its first argument, quoting undone.
std::string StartedProgram(const std::filesystem::path& entry) {
    std::istringstream lines(ReadFile(entry));
    std::vector<std::string> arguments;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Exec=") && SplitExecLine(line.substr(5), arguments) &&
            !arguments.empty()) {
            return arguments.front();
        }
    }
    return "(no Exec line)";
}

class InstalledKestrune : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/veltrane-installed-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        const std::string command = "DESTDIR='" + (m_dir / "root").string() + "' '" +
                                    VELTRANE_CMAKE + "' --install '" + VELTRANE_BUILD_DIR +
                                    "' --prefix /usr > '" + (m_dir / "install.log").string() +
                                    "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(m_dir / "install.log");
        m_program = m_dir / "root" / "usr" / "bin" / "kestrune";
        ASSERT_TRUE(std::filesystem::exists(m_program));
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // What a package upgrade does to the file: the new version is unpacked beside it and
    // renamed over it, so the running process keeps the old, now nameless, file.
    void UpgradeInPlace() const {
        std::filesystem::path unpacked = m_program;
        unpacked += ".dpkg-new";
        std::filesystem::copy_file(m_program, unpacked);
        std::filesystem::rename(unpacked, m_program);
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_program;
};

TEST_F(InstalledKestrune, AutostartEntryStartsTheInstalledProgramAcrossAnUpgrade) {
    KestruneRun run;
    run.UseProgram(m_program);
    ASSERT_TRUE(run.Start("installed-kestrune"));
    const auto entryExists = [&] { return std::filesystem::exists(run.AutostartEntry()); };
    ASSERT_FALSE(entryExists());

    run.ClickControl(kRunAtStartup);
    ASSERT_TRUE(CTestDesktop::WaitUntil(entryExists));
    EXPECT_EQ(StartedProgram(run.AutostartEntry()), m_program.string());

    UpgradeInPlace();
    run.ClickControl(kRunAtStartup);
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] { return !entryExists(); }));
    run.ClickControl(kRunAtStartup);
    ASSERT_TRUE(CTestDesktop::WaitUntil(entryExists));
    // Not "... (deleted)": the path names the new version, which the entry will start.
    EXPECT_EQ(StartedProgram(run.AutostartEntry()), m_program.string());
}

} // namespace
