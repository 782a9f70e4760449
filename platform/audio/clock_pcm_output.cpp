#include "platform/audio/clock_pcm_output.h"

#include <cerrno>
#include <system_error>
#include <utility>

ClockPcmOutput::ClockPcmOutput(unsigned sampleRate, std::unique_ptr<WavFileWriter> file)
    : m_sampleRate(sampleRate), m_file(std::move(file)), m_clock(sampleRate) {}

bool ClockPcmOutput::Write(const std::int16_t* samples, std::size_t frames) {
    Advance();
    m_clock.Wrote(frames, PlaybackClock::Clock::now());
    if (m_file) {
        m_queued.insert(m_queued.end(), samples, samples + frames);
    }
    return m_failure.empty();
}

std::size_t ClockPcmOutput::QueuedFrames() {
    return Advance();
}

// No Advance here: the caller has just asked what is queued, and exactly that is dropped, so
// the file ends where the caller believes the sound was heard.
void ClockPcmOutput::Drop() {
    m_clock.Drop();
    m_queued.clear();
}

// A second: the feeder wakes about twice a second, and the worker has plenty of room to be
// late between tones without a gap. A silence request drops what is queued, so the depth costs
// no promptness; a killed process loses at most this much of what was still to be heard.
std::size_t ClockPcmOutput::BufferFrames() const {
    return m_sampleRate;
}

// One look at the clock serves both the file and the answer, so what the caller is told is
// queued is exactly what has not reached the file.
std::size_t ClockPcmOutput::Advance() {
    std::size_t queued = m_clock.Queued(PlaybackClock::Clock::now());
    if (m_file && m_queued.size() > queued) {
        std::size_t played = m_queued.size() - queued;
        if (!m_file->Append(m_queued.data(), played)) {
            m_failure = std::generic_category().message(errno);
            m_file.reset();
            m_queued.clear();
            return queued;
        }
        m_queued.erase(m_queued.begin(), m_queued.begin() + static_cast<std::ptrdiff_t>(played));
    }
    return queued;
}
