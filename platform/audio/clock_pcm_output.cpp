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
    m_inFile = 0;
}

// Two seconds: the stream sink lets tones run up to about a second (and one tone) ahead of
// what is heard, and all of that fits, so the feeder takes each run of tones in one go. A
// silence request drops what is queued, so the depth costs no promptness.
std::size_t ClockPcmOutput::BufferFrames() const {
    return 2 * static_cast<std::size_t>(m_sampleRate);
}

// One look at the clock serves both the file and the answer, so what the caller is told is
// queued is exactly what has not reached the file.
std::size_t ClockPcmOutput::Advance() {
    std::size_t queued = m_clock.Queued(PlaybackClock::Clock::now());
    std::size_t pending = m_queued.size() - m_inFile;
    if (m_file && pending > queued) {
        std::size_t played = pending - queued;
        if (!m_file->Append(m_queued.data() + m_inFile, played)) {
            m_failure = std::generic_category().message(errno);
            m_file.reset();
            m_queued.clear();
            m_inFile = 0;
            return queued;
        }
        m_inFile += played;
        // What reached the file goes once it is most of the store, not at every look, so
        // the queue is not moved down by every few samples that play.
        if (m_inFile >= m_queued.size() / 2) {
            m_queued.erase(m_queued.begin(),
                           m_queued.begin() + static_cast<std::ptrdiff_t>(m_inFile));
            m_inFile = 0;
        }
    }
    return queued;
}
