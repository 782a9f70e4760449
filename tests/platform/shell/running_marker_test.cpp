/*
 * Exercises CRunningMarker, which lets one holder at a time claim a name through a file in a
 * private folder. Acquire answers Acquired, AlreadyExists or Failed, Error gives the reason, and a
 * claim ends with Release or with the holding process. Folder() is the preferred place and
 * CacheFolder() the fallback when the first cannot be used. The fixture points both into the
 * scratch folder through environment variables, which forked children inherit, so competing
 * processes meet in the same place. The cases that fork use pipes, and each process must close the
 * ends it does not need or the reads may never finish.
 */
#include "platform/base/error_codes.h"
#include "platform/shell/running_marker.h"
#include "tests/platform/shell/scratch_runtime.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this; posix_spawnp needs it to give the spawned
// program the same environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Result = CRunningMarker::Result;

// Every case gets a runtime folder of its own, so cases may run in parallel.
class RunningMarker : public testing::Test {
protected:
    // m_runtime is a member, so it is built before this body runs and CacheHome() already has a
    // folder to build on. On the way out the order is reversed: the variable is restored first,
    // then the folder is removed.
    RunningMarker() {
        const char* old = std::getenv("XDG_CACHE_HOME");
        // Kept apart from the text, because a variable set to an empty string and one not set at
        // all have to be restored differently.
        m_hadCache = old != nullptr;
        m_oldCache = m_hadCache ? old : "";
        setenv("XDG_CACHE_HOME", CacheHome().c_str(), 1);
    }
    ~RunningMarker() override {
        if (m_hadCache) {
            setenv("XDG_CACHE_HOME", m_oldCache.c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }
    fs::path Folder() const { return fs::path(m_runtime.Folder()) / "veltrane"; }
    // Inside the scratch runtime folder, so it goes with it.
    std::string CacheHome() const { return m_runtime.Folder() + "/cache"; }
    std::string CacheFolder() const { return CacheHome() + "/veltrane"; }

    CScratchRuntime m_runtime;
    bool m_hadCache = false;
    std::string m_oldCache;
};

// A pipe may hand over fewer bytes than asked for, so this loops: six bytes may come as 1, 2 and
// 3, taking size from 6 to 5, 3 and 0. An interrupted read is repeated. End of file, meaning that
// the writers have gone early, fails the test instead of looping forever.
void ReadExactly(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        ASSERT_GT(got, 0);
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
}

TEST_F(RunningMarker, IsExclusiveWhileHeldAndFreeOnceReleased) {
    CRunningMarker first;
    ASSERT_EQ(first.Acquire("kestrune"), Result::Acquired);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(first.Error(), 0u);

    struct stat info {};
    ASSERT_EQ(stat(Folder().c_str(), &info), 0);
    // Acquire made this folder itself, and nobody but the owner may enter it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Both markers live in one process, so the claim cannot rest on a lock that belongs to the
    // process, such as a POSIX fcntl lock, which does not conflict with itself.
    CRunningMarker second;
    EXPECT_EQ(second.Acquire("kestrune"), Result::AlreadyExists);
    EXPECT_EQ(second.Error(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(second.IsHeld());
    // Names are matched exactly, case included.
    CRunningMarker other;
    EXPECT_EQ(other.Acquire("Kestrune"), Result::Acquired);

    // Moving has to hand the claim over without a gap: the name stays taken, and only the new
    // object can release it.
    CRunningMarker moved = std::move(first);
    EXPECT_TRUE(moved.IsHeld());
    EXPECT_EQ(second.Acquire("kestrune"), Result::AlreadyExists);
    moved.Release();
    // An object whose Acquire was refused can be used again for another try.
    EXPECT_EQ(second.Acquire("kestrune"), Result::Acquired);
}

// The holder starts a long-lived program and is then killed: neither the kill nor the program
// it left behind may keep the marker.
TEST_F(RunningMarker, HolderKilledWithSigkillDoesNotBlockTheNextAcquisition) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(report[0]);
        CRunningMarker marker;
        if (marker.Acquire("kestrune") != Result::Acquired) {
            _exit(1);
        }
        char sleepName[] = "sleep";
        char seconds[] = "60";
        char* argv[] = {sleepName, seconds, nullptr};
        pid_t sleeper = 0;
        // Started while the marker is held and with no file actions, so a marker descriptor that
        // stayed open across exec would live on in this program and keep the name taken after the
        // kill.
        if (posix_spawnp(&sleeper, "sleep", nullptr, nullptr, argv, environ) != 0) {
            _exit(2);
        }
        // The pid doubles as the signal that the marker is held and the program is running, so the
        // parent does not have to guess when to go on.
        if (write(report[1], &sleeper, sizeof(sleeper)) != sizeof(sleeper)) {
            _exit(3);
        }
        pause();
        _exit(0);
    }
    close(report[1]);
    pid_t sleeper = 0;
    ReadExactly(report[0], &sleeper, sizeof(sleeper));
    close(report[0]);

    CRunningMarker marker;
    // Shows that the claim really is in force before the kill; otherwise the success further down
    // would prove nothing.
    EXPECT_EQ(marker.Acquire("kestrune"), Result::AlreadyExists);
    ASSERT_EQ(kill(holder, SIGKILL), 0);
    int status = 0;
    // The holder must have fully ended before the name is tried again, or the result would depend
    // on timing.
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFSIGNALED(status));

    // Signal 0 delivers nothing and only asks whether the process exists.
    EXPECT_EQ(kill(sleeper, 0), 0) << "the program the holder started is still running";
    EXPECT_EQ(marker.Acquire("kestrune"), Result::Acquired);
    // The program is not a child of this process and would otherwise linger for the rest of its 60
    // seconds.
    kill(sleeper, SIGKILL);
}

TEST_F(RunningMarker, ProcessesRacingForOneNameHaveExactlyOneWinner) {
    constexpr int kRacers = 6;
    // Nothing is ever written to start or finish. Closing the last write end makes every blocked
    // read return 0, which releases all racers at once; results carries one byte back from each.
    int start[2];
    int results[2];
    int finish[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(results), 0);
    ASSERT_EQ(pipe(finish), 0);
    std::vector<pid_t> racers;
    for (int i = 0; i < kRacers; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A racer that kept its own copy of a write end would never see end of file on that
            // pipe. The start signal therefore also waits until the racers forked later have
            // reached this point.
            close(start[1]);
            close(finish[1]);
            char byte;
            // Every racer wakes when the parent closes the start pipe.
            while (read(start[0], &byte, 1) < 0 && errno == EINTR) {
            }
            CRunningMarker marker;
            Result result = marker.Acquire("tarvello");
            // F is kept apart from L, so an error is not counted as an ordinary loss.
            byte = result == Result::Acquired ? 'W' : (result == Result::AlreadyExists ? 'L' : 'F');
            if (write(results[1], &byte, 1) != 1) {
                _exit(1);
            }
            // Hold on until every racer has tried.
            while (read(finish[0], &byte, 1) < 0 && errno == EINTR) {
            }
            _exit(0);
        }
        racers.push_back(pid);
    }
    close(start[0]);
    close(results[1]);
    close(finish[0]);
    // Closed only after all racers have been forked, so none can start ahead of the others.
    close(start[1]);

    // Filled with question marks, so a byte that never arrived shows up in the failure message.
    std::string outcomes(kRacers, '?');
    ReadExactly(results[0], outcomes.data(), outcomes.size());
    // Must come after all six answers are in: a winner that left earlier would free the name, and
    // a late racer could win as well.
    close(finish[1]);
    for (pid_t pid : racers) {
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
    }
    close(results[0]);
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), 'W'), 1) << outcomes;
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), 'L'), kRacers - 1) << outcomes;
}

TEST_F(RunningMarker, NamesNeverLeaveTheFolder) {
    // Holds both a/b and a%2Fb on purpose: if a slash were written as %2F and a percent sign left
    // alone, the two would share one file.
    const std::vector<std::string> names = {"kestrune",   "../escape",    "..",        ".",
                                            "a/b",        "a%2Fb",        "/etc/x",    ".hidden",
                                            "with space", "\xed\x95\x9c", "trailing.", "-dash"};
    // All markers are held at the same time, so two names that mapped to one file would show up as
    // AlreadyExists.
    std::vector<CRunningMarker> held(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(held[i].Acquire(names[i].c_str()), Result::Acquired) << names[i];
    }
    std::set<std::string> top;
    for (const auto& entry : fs::directory_iterator(m_runtime.Folder())) {
        top.insert(entry.path().filename().string());
    }
    // Nothing may appear beside the marker folder, which is where ../escape would land if it were
    // used as a path.
    EXPECT_EQ(top, std::set<std::string>{"veltrane"});
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        std::string file = entry.path().filename().string();
        EXPECT_TRUE(entry.is_regular_file()) << file;
        EXPECT_NE(file[0], '.') << file;
        files.insert(file);
    }
    // Twelve names, twelve files: none was merged with another or put elsewhere.
    EXPECT_EQ(files.size(), names.size());
    EXPECT_EQ(files.count("kestrune.lock"), 1u);
}

TEST_F(RunningMarker, RefusesNamesThatCannotBeFiles) {
    const std::vector<const char*> bad = {nullptr, ""};
    // Shorter than the 250 letters accepted below and yet refused, so what counts is the length of
    // the resulting file name, in which a slash cannot stand as it is. The 250 letters with .lock
    // added make 255, the longest file name common Linux file systems take.
    std::string tooLong(200, '/');
    CRunningMarker marker;
    for (const char* name : bad) {
        EXPECT_EQ(marker.Acquire(name), Result::Failed);
        EXPECT_EQ(marker.Error(), static_cast<DWORD>(ERROR_INVALID_NAME));
    }
    EXPECT_EQ(marker.Acquire(tooLong.c_str()), Result::Failed);
    EXPECT_EQ(marker.Error(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(marker.Acquire(std::string(250, 'k').c_str()), Result::Acquired);
}

TEST_F(RunningMarker, FolderMustBeARealFolderOfTheUser) {
    // A folder of ours that others may enter is closed before use.
    ASSERT_EQ(mkdir(Folder().c_str(), 0755), 0);
    // mkdir's mode is cut down by the umask, so chmod sets the exact bits the case needs.
    ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
    CRunningMarker marker;
    EXPECT_EQ(marker.Acquire("kestrune"), Result::Acquired);
    struct stat info {};
    ASSERT_EQ(stat(Folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    marker.Release();

    // A symlink planted in its place is not followed: the cache folder serves instead.
    fs::remove_all(Folder());
    fs::create_directory(fs::path(m_runtime.Folder()) / "elsewhere");
    fs::create_directory_symlink(fs::path(m_runtime.Folder()) / "elsewhere", Folder());
    EXPECT_EQ(marker.Acquire("kestrune"), Result::Acquired);
    EXPECT_TRUE(fs::exists(CacheFolder() + "/kestrune.lock"));
    // Nothing was written through the link.
    EXPECT_TRUE(fs::is_empty(fs::path(m_runtime.Folder()) / "elsewhere"));
    CRunningMarker second;
    // A second copy has to reach the same fallback by itself, or both would believe they were the
    // only one.
    EXPECT_EQ(second.Acquire("kestrune"), Result::AlreadyExists);
    marker.Release();
    // Removes the link itself and not the folder it points to.
    fs::remove(Folder());
}

// A runtime folder or marker that is not the user's own, or a marker file that is no regular
// file, is passed over for the cache folder, where every copy meets.
TEST_F(RunningMarker, AFolderOrMarkerThatIsNotSafeSendsEveryCopyToTheCacheFolder) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        bool needsRoot;
    };
    const std::string file = Folder().string() + "/kestrune.lock";
    // The order matters: the expectation on MarkerFolder below picks out entries 1 and 2 by
    // position, so a case put in front of them shifts those indexes.
    const Case cases[] = {
        {"runtime folder open to others",
         [&] { ASSERT_EQ(chmod(m_runtime.Folder().c_str(), 0755), 0); }, false},
        {"marker file that is a folder", [&] { fs::create_directories(file); }, false},
        {"marker file that is a named pipe",
         [&] {
             fs::create_directories(Folder());
             ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
         },
         false},
        {"runtime folder of another user",
         [&] { ASSERT_EQ(chown(m_runtime.Folder().c_str(), 65534, 65534), 0); }, true},
        {"marker folder of another user",
         [&] {
             fs::create_directories(Folder());
             ASSERT_EQ(chown(Folder().c_str(), 65534, 65534), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Giving a folder to another user takes root's rights, so these cases run only for root.
        if (c.needsRoot && geteuid() != 0) {
            continue;
        }
        c.spoil();
        CRunningMarker first;
        CRunningMarker second;
        EXPECT_EQ(first.Acquire("kestrune"), Result::Acquired);
        EXPECT_EQ(second.Acquire("kestrune"), Result::AlreadyExists);
        EXPECT_TRUE(fs::exists(CacheFolder() + "/kestrune.lock"));
        DWORD error = 0;
        // MarkerFolder judges folders and not marker files. In the two cases where only the file
        // is wrong it still names the runtime folder, although Acquire went on to the cache.
        // Comparing pointers is enough, as c refers to an element of cases.
        EXPECT_EQ(CRunningMarker::MarkerFolder(error),
                  c.what == cases[1].what || c.what == cases[2].what ? Folder().string()
                                                                     : CacheFolder());
        first.Release();
        // Undoes whichever spoiling was applied, so the next case starts with a private runtime
        // folder and with neither marker folder in place.
        ASSERT_EQ(chown(m_runtime.Folder().c_str(), geteuid(), getegid()), 0);
        ASSERT_EQ(chmod(m_runtime.Folder().c_str(), 0700), 0);
        fs::remove_all(Folder());
        fs::remove_all(CacheHome());
    }
}

TEST_F(RunningMarker, WithoutAnyFolderItFailsAndSaysWhy) {
    unsetenv("XDG_RUNTIME_DIR");
    // The XDG rules have relative paths ignored, which leaves the folder under HOME as the last
    // choice.
    setenv("XDG_CACHE_HOME", "relative", 1);
    const char* home = std::getenv("HOME");
    // Copied before setenv changes the variable, since the text getenv points to may not survive
    // that. The fixture restores only the XDG variables, so HOME is put back at the end of this
    // case.
    std::string savedHome = home != nullptr ? home : "";
    // A home whose cache folder is a file: no folder is left.
    std::string file = m_runtime.Folder() + "/plainfile";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // A path below a regular file cannot be created, not even by root.
    setenv("HOME", (file + "/home").c_str(), 1);
    CRunningMarker marker;
    EXPECT_EQ(marker.Acquire("kestrune"), Result::Failed);
    EXPECT_NE(marker.Error(), 0u);
    if (home != nullptr) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

TEST_F(RunningMarker, WithoutARuntimeFolderUsesAPrivateFolderInTheCache) {
    // The cast gives all three elements one type; a bare nullptr beside string literals would not
    // compile. Unset, empty and relative must all lead to the same folder, which the first round
    // creates and the later rounds find in place.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        if (value == nullptr) {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", value, 1);
        }
        DWORD error = 0;
        std::string folder = CRunningMarker::MarkerFolder(error);
        EXPECT_EQ(folder, CacheFolder());
        struct stat info {};
        // lstat does not follow links, so a symlink to a folder would fail the check below.
        ASSERT_EQ(lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, geteuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

} // namespace
