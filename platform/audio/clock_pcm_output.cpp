#include "platform/audio/clock_pcm_output.h"

#include <utility>

ClockPcmOutput::ClockPcmOutput(unsigned sampleRate, std::unique_ptr<WavFileWriter> file)
    : m_sampleRate(sampleRate), m_file(std::move(file)), m_clock(sampleRate) {}

bool ClockPcmOutput::Write(const std::int16_t* samples, std::size_t frames) {
    Advance();
    m_clock.Wrote(frames, PlaybackClock::Clock::now());
    if (m_file) {
        m_queued.insert(m_queued.end(), samples, samples + frames);
    }
    return true;
}

std::size_t ClockPcmOutput::QueuedFrames() {
    Advance();
    return m_clock.Queued(PlaybackClock::Clock::now());
}

void ClockPcmOutput::Drop() {
    Advance();
    m_clock.Drop();
    m_queued.clear();
}

// A deeper queue than a device's: a file cannot crackle, and the worker gets more room to be
// late between tones without a gap.
std::size_t ClockPcmOutput::BufferFrames() const {
    return m_sampleRate / 10;
}

void ClockPcmOutput::Advance() {
    std::size_t queued = m_clock.Queued(PlaybackClock::Clock::now());
    if (!m_file || m_queued.size() <= queued) {
        return;
    }
    std::size_t played = m_queued.size() - queued;
    m_file->Append(m_queued.data(), played);
    m_queued.erase(m_queued.begin(), m_queued.begin() + static_cast<std::ptrdiff_t>(played));
}
