#include "tone/tone_generator.h"

#include "platform/base/resource.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {

constexpr int kLargestValue = 32767;
// The melody worker's own table: at most this many words of a tune are played.
constexpr int kMelodyTableWords = 2500;

bool InRange(int value) {
    return value >= 0 && value <= kLargestValue;
}

std::uint16_t WordAt(const BYTE* words, int wordCount, int index) {
    if (index >= wordCount) {
        return 0;
    }
    auto at = static_cast<std::size_t>(index) * 2;
    return static_cast<std::uint16_t>(words[at] | (words[at + 1] << 8));
}

} // namespace

CToneGenerator::CToneGenerator(IToneSink& sink, IErrorReporter& reporter)
    : m_sink(sink), m_reporter(reporter) {}

CToneGenerator::~CToneGenerator() {
    // No tone may outlive the generator: the worker reads it and the sink it sounds through.
    Stop();
}

void CToneGenerator::LoadMelody(unsigned int resourceId) {
    LPCSTR name = MAKEINTRESOURCEA(static_cast<WORD>(resourceId % 65536));
    m_melodyResource = FindResourceA(nullptr, name, RT_RCDATA);
    m_melodyWords = nullptr;
    m_wordCount = 0;
    if (m_melodyResource == nullptr) {
        return;
    }
    HGLOBAL data = LoadResource(nullptr, m_melodyResource);
    if (data == nullptr) {
        return;
    }
    m_melodyWords = static_cast<const BYTE*>(LockResource(data));
    m_wordCount = static_cast<int>(SizeofResource(nullptr, m_melodyResource) / 2);
}

void CToneGenerator::StartMelody() {
    Stop();
    // The worker gets the melody by value: LoadMelody may point the generator at other words
    // while the worker starts, and the worker must never read them afresh.
    const BYTE* words = m_melodyWords;
    int wordCount = words == nullptr ? 0 : m_wordCount;
    IToneSink& sink = m_sink;
    m_melodyWorker.Start([&sink, words, wordCount](const StopFlag& stop) {
        return MelodyLoop(sink, words, wordCount, stop);
    });
}

void CToneGenerator::StartSweep() {
    Stop();
    m_sweepWorker.Start([this](const StopFlag& stop) { return SweepLoop(stop); });
}

void CToneGenerator::Stop() {
    auto silence = [this] { m_sink.Beep(0, 0); };
    m_melodyWorker.Stop(silence);
    m_sweepWorker.Stop(silence);
    m_sink.Beep(0, 0);
}

bool CToneGenerator::ValidateAndSet(int& frequency1, int& frequency2, int& delay, int& step) {
    if (!InRange(frequency1) || !InRange(frequency2)) {
        m_reporter.ReportError("Frequency must range from 0 to 32767");
        return false;
    }
    if (!InRange(delay)) {
        m_reporter.ReportError("Delay must range from 0 to 32767");
        return false;
    }
    if (!InRange(step)) {
        m_reporter.ReportError("Step must range from 0 to 32767");
        return false;
    }
    if (frequency1 > frequency2) {
        std::swap(frequency1, frequency2);
    }
    m_lowerFrequency.store(frequency1);
    m_upperFrequency.store(frequency2);
    m_delay.store(delay);
    m_step.store(step);
    return true;
}

// Reads the four numbers afresh at every tone, so a change shows at the next one; a step may
// see some numbers old and some new.
int CToneGenerator::SweepLoop(const StopFlag& stop) {
    int frequency = m_lowerFrequency.load();
    if (frequency <= 0 || m_upperFrequency.load() <= 0 || m_step.load() <= 0) {
        return ToneWorker::kEndedByItself;
    }
    while (!stop.IsSet()) {
        int delay = m_delay.load();
        m_sink.Beep(static_cast<unsigned>(frequency), static_cast<unsigned>(delay));
        if (delay == 0) {
            stop.WaitFor(kZeroTonePause);
        }
        frequency += m_step.load();
        if (frequency > m_upperFrequency.load()) {
            frequency = m_lowerFrequency.load();
        }
    }
    return 0;
}

int CToneGenerator::MelodyLoop(IToneSink& sink, const BYTE* words, int wordCount,
                               const StopFlag& stop) {
    int count = wordCount < kMelodyTableWords ? wordCount : kMelodyTableWords;
    if (count <= 0) {
        return ToneWorker::kEndedByItself;
    }
    // Durations become milliseconds once, kept to 16 bits as the table holds them.
    std::array<std::uint16_t, kMelodyTableWords> table{};
    for (int i = 0; i < count; i += 2) {
        table[i] = WordAt(words, wordCount, i);
        table[i + 1] = static_cast<std::uint16_t>(WordAt(words, wordCount, i + 1) * 10);
    }
    bool takesTime = false;
    for (int j = 0; j < count; j += 2) {
        takesTime = takesTime || table[j + 1] != 0;
    }
    while (true) {
        for (int j = 0; j < count; j += 2) {
            if (stop.IsSet()) {
                return 0;
            }
            sink.Beep(table[j], table[j + 1]);
        }
        if (!takesTime && stop.WaitFor(kZeroTonePause)) {
            return 0;
        }
    }
}
