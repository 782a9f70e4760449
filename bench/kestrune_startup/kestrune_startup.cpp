// kestrune_startup [runs] [sweep seconds]
//
// Starts kestrune `runs` times (5 by default) on the headless display, each in a fresh process
// with empty settings and the silent real-time sound output, and prints one figure a line:
//   first paint: median <ms> | worst <ms> ms   from just before the process is spawned to the
//                                             main window's gradient on the screen, the
//                                             banner loaded and started on the way
//   peak resident: worst <MB> MB              the largest resident set of a whole run
//   CPU sweeping shown / hidden: <s> s per minute (<percent> % of one core), measured over <N> s
//   banner load and start: <ms> ms of processor time, spent before the first paint
//   banner alone shown / hidden: <ms> ms per second of animation (<percent> % of one core)
//   sweep without the banner, hidden: kestrune's hidden figure less the banner's
// The kestrune CPU figures come from the first run only: the process's CPU time over `sweep
// seconds` (20 by default) with the window shown, then again once it is closed (it hides; the
// sweep and the banner go on). The banner's own figures come from one more process that plays
// only the banner, in a plain window, shown and then hidden, for as long. Every run then ends
// with the cancel command, the program's orderly way out.
//
// The child is this program again, started with --child: it runs kestrune's application
// object itself and watches the display from a second thread (first_paint_watch.h), so
// nothing in kestrune knows it is being measured.
#include "bench/kestrune_startup/banner_alone.h"
#include "bench/kestrune_startup/first_paint_watch.h"
#include "kestrune/sweeper_app.h"
#include "platform/display/headless/headless_display.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int RunChild(int reportFd, int sweepSeconds) {
    WatchPlan plan;
    plan.reportFd = reportFd;
    plan.sweepSeconds = sweepSeconds;
    InstallDisplay(CreateHeadlessDisplay());
    CSweeperApp app;
    std::thread watcher([&plan] { WatchFirstPaint(plan); });
    int status = AfxWinMain();
    plan.ended.store(true);
    watcher.join();
    return status;
}

struct RunFigures {
    bool painted = false;
    double firstPaintMs = 0;
    double peakResidentMb = 0;
    double cpuSpan = 0;
    double cpuSeconds = -1;
    double shownSpan = 0;
    double shownSeconds = -1;
    double bannerLoadSeconds = -1;
    double bannerShownSpan = 0;
    double bannerShownSeconds = -1;
    double bannerHiddenSpan = 0;
    double bannerHiddenSeconds = -1;
    int status = -1;
};

std::vector<std::string> ChildEnvironment(const std::filesystem::path& scratch, int fd) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        for (const char* dropped : {"VELTRANE_DISPLAY=", "VELTRANE_AUDIO=", "XDG_CONFIG_HOME=",
                                    "XDG_RUNTIME_DIR=", "KESTRUNE_BENCH_FD="}) {
            if (text.rfind(dropped, 0) == 0) {
                text.clear();
            }
        }
        if (!text.empty()) {
            env.push_back(text);
        }
    }
    env.push_back("VELTRANE_AUDIO=null");
    env.push_back("XDG_CONFIG_HOME=" + (scratch / "config").string());
    env.push_back("XDG_RUNTIME_DIR=" + (scratch / "runtime").string());
    env.push_back("KESTRUNE_BENCH_FD=" + std::to_string(fd));
    return env;
}

// Reads the child's lines until it closes its end.
void ReadReport(int fd, std::chrono::steady_clock::time_point spawned, RunFigures& figures) {
    std::string pending;
    char buffer[256];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        auto now = std::chrono::steady_clock::now();
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "painted") {
                figures.painted = true;
                figures.firstPaintMs =
                    std::chrono::duration<double, std::milli>(now - spawned).count();
            } else if (line.rfind("cpu ", 0) == 0) {
                std::sscanf(line.c_str(), "cpu %lf %lf", &figures.cpuSpan, &figures.cpuSeconds);
            } else if (line.rfind("cpu-shown ", 0) == 0) {
                std::sscanf(line.c_str(), "cpu-shown %lf %lf", &figures.shownSpan,
                            &figures.shownSeconds);
            } else if (line.rfind("banner-load ", 0) == 0) {
                std::sscanf(line.c_str(), "banner-load %lf", &figures.bannerLoadSeconds);
            } else if (line.rfind("banner-shown ", 0) == 0) {
                std::sscanf(line.c_str(), "banner-shown %lf %lf", &figures.bannerShownSpan,
                            &figures.bannerShownSeconds);
            } else if (line.rfind("banner-hidden ", 0) == 0) {
                std::sscanf(line.c_str(), "banner-hidden %lf %lf", &figures.bannerHiddenSpan,
                            &figures.bannerHiddenSeconds);
            }
        }
    }
}

RunFigures RunOnce(const char* self, int sweepSeconds, const char* mode = "--child") {
    RunFigures figures;
    char pattern[] = "/tmp/kestrune-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        return figures;
    }
    std::filesystem::path scratch = pattern;
    std::filesystem::create_directories(scratch / "config");
    std::filesystem::create_directories(scratch / "runtime");
    std::filesystem::permissions(scratch / "runtime", std::filesystem::perms::owner_all);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return figures;
    }
    std::vector<std::string> env = ChildEnvironment(scratch, pipeFds[1]);
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string seconds = std::to_string(sweepSeconds);
    std::string child = mode;
    std::vector<char*> argv{const_cast<char*>(self), child.data(), seconds.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = -1;
    auto spawned = std::chrono::steady_clock::now();
    int failed = posix_spawn(&pid, self, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed == 0) {
        ReadReport(pipeFds[0], spawned, figures);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        figures.peakResidentMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
        figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(pipeFds[0]);
    std::filesystem::remove_all(scratch);
    return figures;
}

int ParseCount(const char* text, int fallback) {
    if (!text) {
        return fallback;
    }
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0 && value < 100000 ? static_cast<int>(value) : fallback;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--child") {
        const char* fd = std::getenv("KESTRUNE_BENCH_FD");
        return RunChild(fd ? std::atoi(fd) : 2, ParseCount(argc >= 3 ? argv[2] : nullptr, 20));
    }
    if (argc >= 2 && std::string(argv[1]) == "--banner-child") {
        const char* fd = std::getenv("KESTRUNE_BENCH_FD");
        return RunBannerAlone(fd ? std::atoi(fd) : 2,
                              ParseCount(argc >= 3 ? argv[2] : nullptr, 20));
    }
    int runs = std::max(1, ParseCount(argc >= 2 ? argv[1] : nullptr, 5));
    int sweepSeconds = ParseCount(argc >= 3 ? argv[2] : nullptr, 20);
    std::vector<double> paints;
    double peak = 0;
    RunFigures first;
    for (int run = 0; run < runs; ++run) {
        // Only the first run sweeps for the whole span; the others end right after the paint.
        RunFigures figures = RunOnce("/proc/self/exe", run == 0 ? sweepSeconds : 0);
        if (!figures.painted || figures.status != 0) {
            std::fprintf(stderr, "kestrune_startup: run %d %s (exit status %d)\n", run + 1,
                         figures.painted ? "did not end cleanly" : "never painted", figures.status);
            return 1;
        }
        paints.push_back(figures.firstPaintMs);
        peak = std::max(peak, figures.peakResidentMb);
        if (run == 0) {
            first = figures;
        }
    }
    std::sort(paints.begin(), paints.end());
    std::printf("first paint: median %.1f | worst %.1f ms (goal < 150)\n",
                paints[paints.size() / 2], paints.back());
    std::printf("peak resident: worst %.1f MB (goal < 30)\n", peak);
    if (first.shownSpan > 0) {
        std::printf("CPU sweeping shown: %.3f s per minute (%.3f %% of one core, goal < 1), "
                    "measured over %.0f s\n",
                    first.shownSeconds / first.shownSpan * 60,
                    first.shownSeconds / first.shownSpan * 100, first.shownSpan);
    }
    if (first.cpuSpan > 0) {
        double perMinute = first.cpuSeconds / first.cpuSpan * 60;
        std::printf("CPU sweeping hidden: %.3f s per minute (%.3f %% of one core, goal < 0.2), "
                    "measured over %.0f s\n",
                    perMinute, first.cpuSeconds / first.cpuSpan * 100, first.cpuSpan);
    }
    if (sweepSeconds > 0) {
        RunFigures banner = RunOnce("/proc/self/exe", sweepSeconds, "--banner-child");
        if (banner.bannerShownSpan <= 0 || banner.bannerHiddenSpan <= 0) {
            std::fprintf(stderr, "kestrune_startup: the banner alone did not play\n");
            return 1;
        }
        std::printf("banner load and start: %.2f ms of processor time (part of the first paint)\n",
                    banner.bannerLoadSeconds * 1000);
        for (auto [label, span, cpu] :
             {std::tuple{"shown", banner.bannerShownSpan, banner.bannerShownSeconds},
              std::tuple{"hidden", banner.bannerHiddenSpan, banner.bannerHiddenSeconds}}) {
            std::printf("banner alone %s: %.3f ms per second of animation (%.3f %% of one "
                        "core), measured over %.0f s\n",
                        label, cpu / span * 1000, cpu / span * 100, span);
        }
        if (first.cpuSpan > 0) {
            double sweep = first.cpuSeconds / first.cpuSpan -
                           banner.bannerHiddenSeconds / banner.bannerHiddenSpan;
            std::printf("sweep without the banner, hidden: %.3f %% of one core\n", sweep * 100);
        }
    }
    return 0;
}
