// details_toggle [toggles]
//
// What showing or hiding kestrune's Details costs, on a desktop of its own (Xvfb + openbox),
// beside its two anchors measured in the same run:
//   Details toggle: <ms> kestrune + <ms> X server per toggle
//   xclock resized between the same sizes: <ms> xclock + <ms> X server per resize
//   full repaint (bench/gdi BM_DialogRepaint): <ms>
// Each toggle is a click on the Details button (xdotool), waited for until the window has its
// new height, then given 150 ms to finish painting; xclock is resized with xdotool
// windowsize the same way. The figures are processor time over `toggles` rounds (40 by
// default) less what the same process (and the server) spent over as long a span of rest
// right before, so the sweep, the banner and xclock's own ticking are taken out.
#include "bench/presenting/desktop_programs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr auto kSettle = std::chrono::milliseconds(150);

struct Cost {
    double program = 0; // seconds per round
    double server = 0;
};

// Processor time of the program and the server over `rounds` rounds, less a span of rest as
// long as the rounds took.
std::optional<Cost> Measure(const CTestDesktop& desktop, pid_t program, int rounds,
                            const std::function<bool(int)>& round) {
    pid_t server = desktop.ServerPid();
    double programStart = ProcessCpuSeconds(program);
    double serverStart = ProcessCpuSeconds(server);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (!round(i)) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kSettle);
    }
    auto span = std::chrono::steady_clock::now() - start;
    double programBusy = ProcessCpuSeconds(program) - programStart;
    double serverBusy = ProcessCpuSeconds(server) - serverStart;
    double programRest = ProcessCpuSeconds(program);
    double serverRest = ProcessCpuSeconds(server);
    std::this_thread::sleep_for(span);
    programRest = ProcessCpuSeconds(program) - programRest;
    serverRest = ProcessCpuSeconds(server) - serverRest;
    return Cost{(programBusy - programRest) / rounds, (serverBusy - serverRest) / rounds};
}

// BM_DialogRepaint's processor time from the drawing bench, in seconds.
double FullRepaintSeconds() {
    std::string command = std::string(VELTRANE_GDI_BENCH) +
                          " --benchmark_filter=BM_DialogRepaint --benchmark_format=csv "
                          "--benchmark_repetitions=3 --benchmark_report_aggregates_only=true "
                          "2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char line[512];
    double seconds = -1;
    while (std::fgets(line, sizeof line, pipe)) {
        // name,iterations,real_time,cpu_time,time_unit,...
        std::string text = line;
        if (text.find("_median") == std::string::npos) {
            continue;
        }
        double real = 0;
        double cpu = 0;
        char unit[8] = {};
        auto comma = text.find(',', text.find(',') + 1);
        if (std::sscanf(text.c_str() + comma + 1, "%lf,%lf,\"%2[a-z]", &real, &cpu, unit) >= 2) {
            seconds = cpu / (std::string(unit) == "ms"   ? 1e3
                             : std::string(unit) == "ns" ? 1e9
                                                         : 1e6);
        }
    }
    pclose(pipe);
    return seconds;
}

int ParseCount(const char* text, int fallback) {
    char* end = nullptr;
    long value = text ? std::strtol(text, &end, 10) : 0;
    return text && *end == '\0' && value > 0 && value < 10000 ? static_cast<int>(value) : fallback;
}

} // namespace

int main(int argc, char** argv) {
    int toggles = ParseCount(argc >= 2 ? argv[1] : nullptr, 40) & ~1; // ends collapsed
    TestDesktopOptions options;
    options.width = 1280;
    options.height = 800;
    CTestDesktop desktop(options);
    if (!desktop.Start()) {
        std::fprintf(stderr, "details_toggle: no desktop: %s\n", desktop.Error().c_str());
        return 1;
    }
    std::optional<KestruneOnDesktop> kestrune = StartKestrune(desktop, VELTRANE_KESTRUNE);
    if (!kestrune) {
        std::fprintf(stderr, "details_toggle: kestrune's window did not come up\n");
        return 1;
    }
    const std::string x = std::to_string(kestrune->detailsX);
    const std::string y = std::to_string(kestrune->detailsY);
    // The first toggle learns the expanded size and puts the pointer on the button.
    desktop.Xdotool({"mousemove", x, y, "click", "1"});
    std::optional<ScreenRect> expanded;
    CTestDesktop::WaitUntil([&] {
        expanded = WindowPlace(desktop, kestrune->window);
        return expanded && expanded->height != kestrune->collapsed.height;
    });
    if (!expanded || expanded->height == kestrune->collapsed.height) {
        std::fprintf(stderr, "details_toggle: Details did not change the window's size\n");
        return 1;
    }
    const int heights[2] = {kestrune->collapsed.height, expanded->height};
    std::this_thread::sleep_for(kSettle);
    std::optional<Cost> toggle =
        Measure(desktop, kestrune->process->Pid(), toggles, [&](int round) {
            return desktop.Xdotool({"click", "1"}) &&
                   WaitForHeight(desktop, kestrune->window, heights[round % 2]);
        });
    kestrune->process->Kill();

    const int width = kestrune->collapsed.width;
    CTestProcess* clock =
        desktop.Spawn({"xclock", "-geometry",
                       std::to_string(width) + "x" + std::to_string(heights[0]) + "+100+100"});
    unsigned long clockWindow = clock ? WaitForWindowOf(desktop, clock->Pid()) : 0;
    if (clockWindow == 0 || !WaitForHeight(desktop, clockWindow, heights[0])) {
        std::fprintf(stderr, "details_toggle: xclock's window did not come up\n");
        return 1;
    }
    std::this_thread::sleep_for(kSettle);
    const std::string id = std::to_string(clockWindow);
    std::optional<Cost> resize = Measure(desktop, clock->Pid(), toggles, [&](int round) {
        int height = heights[(round + 1) % 2];
        return desktop.Xdotool({"windowsize", id, std::to_string(width), std::to_string(height)}) &&
               WaitForHeight(desktop, clockWindow, height);
    });
    double repaint = FullRepaintSeconds();
    if (!toggle || !resize) {
        std::fprintf(stderr, "details_toggle: a toggle or resize did not take effect\n");
        return 1;
    }
    double ours = toggle->program + toggle->server;
    double theirs = resize->program + resize->server;
    std::printf("sizes: %d x %d <-> %d x %d, %d toggles\n", width, heights[0], width, heights[1],
                toggles);
    std::printf("Details toggle: %.3f ms kestrune + %.3f ms X server per toggle\n",
                toggle->program * 1e3, toggle->server * 1e3);
    std::printf("xclock resized between the same sizes: %.3f ms xclock + %.3f ms X server\n",
                resize->program * 1e3, resize->server * 1e3);
    if (repaint > 0) {
        std::printf("full repaint (bench/gdi BM_DialogRepaint): %.3f ms\n", repaint * 1e3);
        std::printf("toggle, kestrune alone: %.1f times the full repaint\n",
                    toggle->program / repaint);
    }
    std::printf("toggle, kestrune + server: %.2f times xclock + server (goal < 2)\n",
                ours / theirs);
    return 0;
}
