// kestrune against a broken machine and a hostile user: files that are not files, a second copy
// on the same sound file, signals, a lost X server, a marker folder another user made, a disk
// that fills while it plays. Each waits for the effect it checks.
#include "tests/kestrune/e2e/kestrune_desktop.h"
#include "tests/support/test_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Program() {
    return std::string(VELTRANE_BIN_DIR) + "/kestrune";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// A folder of its own for one test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/kestrune-reliability-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            m_path = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// The environment of a copy on the headless display: its folders under `home`, its sound into
// `wav`, and what the sanitizers want passed on.
std::vector<std::string> HeadlessEnvironment(const fs::path& home, const fs::path& wav) {
    std::vector<std::string> env{"VELTRANE_DISPLAY=headless",
                                 "HOME=" + home.string(),
                                 "XDG_CONFIG_HOME=" + (home / "config").string(),
                                 "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
                                 "XDG_CACHE_HOME=" + (home / "cache").string(),
                                 "VELTRANE_AUDIO=wav:" + wav.string()};
    for (const char* kept :
         {"PATH", "LANG", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(kept)) {
            env.push_back(std::string(kept) + "=" + value);
        }
    }
    return env;
}

void MakeHome(const fs::path& home) {
    for (const char* folder : {"config", "runtime", "cache"}) {
        fs::create_directories(home / folder);
        fs::permissions(home / folder, fs::perms::owner_all);
    }
}

bool WaitSound(const fs::path& wav, double milliseconds, std::chrono::milliseconds timeout = 30s) {
    return CTestDesktop::WaitUntil(
        [&] {
            WavTones::Length length = WavTones::LengthOf(wav.string());
            return length.sampleRate != 0 &&
                   length.samples >= milliseconds * length.sampleRate / 1000.0;
        },
        timeout);
}

KestruneDesktop& Desktop() {
    return KestruneDesktop::Shared();
}

// A value file and the autostart entry that are named pipes would block any open for ever; the
// program still comes up, plays with the lost value's default, and ends on SIGTERM.
TEST(KestruneReliability, NamedPipesInTheRegistryAndAutostartFoldersHoldNothingUp) {
    if (!Desktop().Ready()) {
        GTEST_SKIP() << "no test desktop";
    }
    KestruneRun run;
    fs::path settings =
        run.ConfigHome() / "veltrane/registry/HKEY_LOCAL_MACHINE/SOFTWARE/Korvath/Veltrane";
    fs::create_directories(settings);
    fs::create_directories(run.AutostartEntry().parent_path());
    ASSERT_EQ(mkfifo((settings / "=Delay").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(run.AutostartEntry().c_str(), 0600), 0);
    ASSERT_TRUE(run.Start("named-pipes")) << "the window did not come up";
    ASSERT_TRUE(run.WaitSound(1200));
    EXPECT_EQ(run.Setting("Delay"), "500");
    EXPECT_TRUE(fs::is_fifo(run.AutostartEntry()));
    Desktop().Signal(run.Pid(), SIGTERM);
    EXPECT_EQ(run.WaitExit(), 0);
}

// A second launch finds the first before it opens any sound, so the first copy's recording,
// which the second would have truncated, stays whole from its first sample.
TEST(KestruneReliability, ASecondLaunchOnTheSameWavLeavesTheFirstRecordingWhole) {
    if (!Desktop().Ready()) {
        GTEST_SKIP() << "no test desktop";
    }
    KestruneRun run;
    ASSERT_TRUE(run.Start("same-wav-first"));
    ASSERT_TRUE(run.WaitSound(1500));
    EXPECT_EQ(run.StartSecondCopy("same-wav-second", true), 0);
    std::size_t before = run.SoundLength();
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] { return run.SoundLength() > before; }, 20s));
    WavTones wav = run.Sound();
    ASSERT_GT(wav.samples.size(), wav.SamplesIn(1500));
    // The sweep's first tone, 16000 Hz from the start, is still there.
    EXPECT_GT(wav.Peak(wav.SamplesIn(50), wav.SamplesIn(450)), 4000);
    EXPECT_GT(wav.ShareAt(16000, wav.SamplesIn(100), wav.SamplesIn(300)), 0.9);
    Desktop().Signal(run.Pid(), SIGTERM);
    EXPECT_EQ(run.WaitExit(), 0);
}

// The sound file cannot be made (a folder is in its place): the user is told once, in an error
// box over the window, and the program goes on.
TEST(KestruneReliability, ASoundOutputThatCannotBeOpenedIsToldInAnErrorBox) {
    if (!Desktop().Ready()) {
        GTEST_SKIP() << "no test desktop";
    }
    KestruneRun run;
    fs::create_directories(run.WavPath());
    std::string log = Desktop().LogOf("kestrune");
    // The box comes up over the window as it first paints, so the start is not waited for
    // here: the box is.
    run.Start("sound-cannot-open");
    unsigned long box = Desktop().FindWindow("kestrune");
    ASSERT_NE(box, 0u) << "no error box";
    std::optional<ScreenRect> rect = Desktop().Geometry(box);
    ASSERT_TRUE(rect);
    Desktop().ScreenshotWhen("message-sound-cannot-open", *rect);
    Desktop().Key("Return");
    EXPECT_TRUE(Desktop().WaitWindowGone("kestrune"));
    EXPECT_TRUE(run.IsVisible());
    EXPECT_NE(ReadText(log).find("cannot open the sound output wav:"), std::string::npos);
    Desktop().Signal(run.Pid(), SIGTERM);
    EXPECT_EQ(run.WaitExit(), 0);
}

// The X server goes away under the program: it ends, and says by its status that it did not
// end by the user's wish.
TEST(KestruneReliability, ALostXServerEndsWithANonZeroStatus) {
    CTestDesktop desktop(TestDesktopOptions{.windowManager = false});
    if (!desktop.Start()) {
        GTEST_SKIP() << "no X server: " << desktop.Error();
    }
    ScratchFolder scratch;
    CTestProcess* program = desktop.Spawn(
        {Program()}, {"VELTRANE_AUDIO=wav:" + (scratch.Path() / "lost.wav").string()});
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(CTestDesktop::WaitUntil(
        [&] { return !desktop.FindWindows(WindowSearch::Name, kMainCaption).empty(); }, 30s));
    desktop.KillServer();
    int status = program->WaitForExit(30s);
    EXPECT_EQ(status, 1) << ReadText(desktop.LogOf("kestrune"));
}

// On the headless display the signals end the program the orderly way too: status 0 and a WAV
// whose header counts every sample.
class KestruneHeadlessSignal : public testing::TestWithParam<int> {};

TEST_P(KestruneHeadlessSignal, EndsInOrder) {
    ScratchFolder scratch;
    MakeHome(scratch.Path());
    fs::path wav = scratch.Path() / "headless.wav";
    CTestProcess program;
    ASSERT_TRUE(program.Spawn({Program()}, HeadlessEnvironment(scratch.Path(), wav),
                              (scratch.Path() / "kestrune.log").string()));
    ASSERT_TRUE(WaitSound(wav, 800));
    ASSERT_EQ(kill(program.Pid(), GetParam()), 0);
    EXPECT_EQ(program.WaitForExit(20s), 0) << ReadText(scratch.Path() / "kestrune.log");
    WavTones sound = WavTones::Read(wav.string());
    EXPECT_EQ(sound.samples.size(), WavTones::LengthOf(wav.string()).samples);
    EXPECT_GE(sound.samples.size(), sound.SamplesIn(800));
}

INSTANTIATE_TEST_SUITE_P(, KestruneHeadlessSignal, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM  ? std::string("Sigterm")
                                    : info.param == SIGHUP ? std::string("Sighup")
                                                           : std::string("Sigint");
                         });

// The runtime folder holds a "veltrane" folder another user made, open to all. The program,
// run as an unprivileged user, passes it over for its own cache folder, so a second copy still
// finds the first instead of running beside it.
TEST(KestruneReliability, AMarkerFolderOfAnotherUserIsPassedOverAndOneCopyRuns) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a folder of another user and run as one";
    }
    constexpr uid_t kNobody = 65534;
    ScratchFolder scratch;
    fs::permissions(scratch.Path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::path home = scratch.Path() / "home";
    MakeHome(home);
    fs::create_directories(home / "runtime/veltrane");
    fs::permissions(home / "runtime/veltrane", fs::perms::all);
    for (const fs::path& path : {home, home / "config", home / "runtime", home / "cache"}) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    // The foreign folder stays root's: mode 0777, so writing there would be possible.
    std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                         "--clear-groups", Program()};
    CTestProcess first;
    ASSERT_TRUE(first.Spawn(asNobody, HeadlessEnvironment(home, home / "first.wav"),
                            (scratch.Path() / "first.log").string()));
    ASSERT_TRUE(WaitSound(home / "first.wav", 500)) << ReadText(scratch.Path() / "first.log");
    CTestProcess second;
    ASSERT_TRUE(second.Spawn(asNobody, HeadlessEnvironment(home, home / "second.wav"),
                             (scratch.Path() / "second.log").string()));
    EXPECT_EQ(second.WaitForExit(30s), 0) << "a second copy ran beside the first";
    EXPECT_FALSE(fs::exists(home / "second.wav"));
    EXPECT_TRUE(fs::exists(home / "cache/veltrane/kestrune.lock"));
    EXPECT_TRUE(fs::is_empty(home / "runtime/veltrane"));
    EXPECT_TRUE(first.Running());
    first.Kill(SIGTERM);
    EXPECT_EQ(first.ExitStatus(), 0) << ReadText(scratch.Path() / "first.log");
}

// The WAV's disk fills while the sweep plays: the loss is said once, the program runs on in
// silence and still ends in order.
TEST(KestruneReliability, ADiskThatFillsDuringPlayIsToldOnceAndTheProgramRunsOn) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a small filesystem";
    }
    ScratchFolder scratch;
    fs::path small = scratch.Path() / "small";
    fs::create_directories(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=128k") != 0) {
        GTEST_SKIP() << "this machine does not allow mounting a tmpfs: " << std::strerror(errno);
    }
    MakeHome(scratch.Path());
    fs::path wav = small / "full.wav";
    fs::path log = scratch.Path() / "kestrune.log";
    {
        CTestProcess program;
        ASSERT_TRUE(
            program.Spawn({Program()}, HeadlessEnvironment(scratch.Path(), wav), log.string()));
        ASSERT_TRUE(CTestDesktop::WaitUntil(
            [&] { return ReadText(log).find("stopped taking samples") != std::string::npos; }, 30s))
            << ReadText(log);
        EXPECT_TRUE(program.Running());
        // A few more tones' time in silence: the program neither spins nor says it again.
        std::string said = ReadText(log);
        ASSERT_FALSE(CTestDesktop::WaitUntil([&] { return !program.Running(); }, 1500ms));
        program.Kill(SIGTERM);
        EXPECT_EQ(program.ExitStatus(), 0) << ReadText(log);
        EXPECT_EQ(Count(ReadText(log), "stopped taking samples"), 1u) << ReadText(log);
        EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    }
    umount2(small.c_str(), MNT_DETACH);
}

} // namespace
