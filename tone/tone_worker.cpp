#include "tone/tone_worker.h"

#include <chrono>
#include <utility>

namespace {
// How long Stop waits for the worker to acknowledge a silence request before sending another.
// Short enough that a missed cut costs well under the 10 ms a stop may take.
constexpr auto kAcknowledgeWait = std::chrono::microseconds(500);
constexpr auto kPoll = std::chrono::microseconds(50);
} // namespace

ToneWorker::~ToneWorker() {
    // The owner stops the worker before it goes; a worker still running here would outlive
    // the generator it reads, so end it without a cut rather than leave it behind.
    if (m_thread.joinable()) {
        Stop([] {});
    }
}

void ToneWorker::Start(Loop loop) {
    m_shared = std::make_shared<Shared>();
    m_thread = std::thread([shared = m_shared, loop = std::move(loop)] {
        shared->exitCode.store(loop(shared->stop));
        shared->ended.store(true);
    });
}

void ToneWorker::Stop(const std::function<void()>& cut) {
    if (!m_thread.joinable()) {
        return;
    }
    m_shared->stop.Set();
    while (!m_shared->ended.load()) {
        cut();
        auto until = std::chrono::steady_clock::now() + kAcknowledgeWait;
        while (!m_shared->ended.load() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(kPoll);
        }
    }
    m_thread.join();
}

int ToneWorker::ExitCode() const {
    return m_shared ? m_shared->exitCode.load() : 0;
}
