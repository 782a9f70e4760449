// resident_memory
//
// kestrune's memory with its window shown and painted, beside xmessage and xclock on the same
// desktop (Xvfb + openbox), from /proc/<pid>/smaps_rollup, in KiB:
//   <program>: Rss <KiB> | Pss <KiB> | Private <KiB> (dirty <KiB>)
// then where kestrune's private dirty memory lies, by mapping, largest first. Clean private
// pages are those of files no other process maps at the time (the program, its fonts), so that
// part moves with what else runs; the dirty part is the program's own.
#include "bench/presenting/desktop_programs.h"

#include <cstdio>
#include <thread>

namespace {

void Print(const char* name, const std::optional<MemoryFigures>& figures) {
    if (!figures) {
        std::printf("%-9s no figures\n", name);
        return;
    }
    std::printf("%-9s Rss %6ld | Pss %6ld | Private %6ld (dirty %6ld) KiB\n", name, figures->rss,
                figures->pss, figures->Private(), figures->privateDirty);
}

// A program's figures once its window is up and it has had a moment to finish drawing.
// (xmessage names no process on its window: it is found by its class.)
std::optional<MemoryFigures> MemoryOf(CTestDesktop& desktop, const std::vector<std::string>& argv,
                                      const std::string& windowClass) {
    CTestProcess* process = desktop.Spawn(argv);
    if (process == nullptr || !CTestDesktop::WaitUntil([&] {
            return !desktop.FindWindows(WindowSearch::Class, windowClass, true).empty();
        })) {
        return std::nullopt;
    }
    desktop.CaptureWhen(ScreenRect{0, 0, 1280, 800});
    std::optional<MemoryFigures> figures = ReadMemory(process->Pid());
    process->Kill();
    return figures;
}

} // namespace

int main() {
    TestDesktopOptions options;
    options.width = 1280;
    options.height = 800;
    CTestDesktop desktop(options);
    if (!desktop.Start()) {
        std::fprintf(stderr, "resident_memory: no desktop: %s\n", desktop.Error().c_str());
        return 1;
    }
    std::optional<KestruneOnDesktop> kestrune = StartKestrune(desktop, VELTRANE_KESTRUNE);
    if (!kestrune) {
        std::fprintf(stderr, "resident_memory: kestrune's window did not come up\n");
        return 1;
    }
    pid_t pid = kestrune->process->Pid();
    std::optional<MemoryFigures> ours = ReadMemory(pid);
    std::string mappings = PrivateByMapping(pid, 12);
    kestrune->process->Kill();
    std::optional<MemoryFigures> message =
        MemoryOf(desktop, {"xmessage", "Veltrane"}, "^Xmessage$");
    std::optional<MemoryFigures> clock = MemoryOf(desktop, {"xclock"}, "^XClock$");
    Print("kestrune", ours);
    Print("xmessage", message);
    Print("xclock", clock);
    std::printf("kestrune's private dirty memory by mapping:\n%s", mappings.c_str());
    return ours && message && clock ? 0 : 1;
}
