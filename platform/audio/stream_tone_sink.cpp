#include "platform/audio/stream_tone_sink.h"

#include "platform/audio/clock_pcm_output.h"

#include <algorithm>
#include <cstdio>
#include <utility>

StreamToneSink::StreamToneSink(std::unique_ptr<IPcmOutput> output)
    : m_output(std::move(output)), m_sampleRate(m_output->SampleRate()), m_renderer(m_sampleRate) {
    m_feeder = std::thread([this] { Feed(); });
}

StreamToneSink::~StreamToneSink() {
    {
        std::lock_guard lock(m_lock);
        m_quit = true;
    }
    m_feederWake.notify_all();
    m_answered.notify_all();
    m_feeder.join();
}

bool StreamToneSink::Beep(unsigned frequency, unsigned duration) {
    std::unique_lock lock(m_lock);
    if (frequency == 0 && duration == 0) {
        std::uint64_t cut = ++m_cuts;
        m_requests.clear();
        m_feederWake.notify_all();
        m_answered.wait(lock, [&] { return m_cutsDone >= cut || m_quit; });
        return true;
    }
    std::size_t frames = ToneRenderer::FramesAt(duration, m_sampleRate);
    bool audible = frequency == 0 || ToneRenderer::IsAudibleAt(frequency, m_sampleRate);
    if (frames == 0) {
        return audible;
    }
    std::uint64_t id = ++m_lastId;
    std::uint64_t cuts = m_cuts;
    m_requests.push_back({frequency, frames, id, false});
    if (m_feederWaitsForTones) {
        m_feederWake.notify_all();
    }
    m_answered.wait(lock, [&] { return m_doneId >= id || m_cuts != cuts || m_quit; });
    return audible;
}

// Never less than a little, so a wait for a sample or two does not become a spin.
std::chrono::microseconds StreamToneSink::TimeFor(std::size_t frames) const {
    auto exact = static_cast<std::int64_t>(frames) * 1000000 / m_sampleRate;
    return std::chrono::microseconds(std::max<std::int64_t>(exact, 500));
}

// One pass looks at what is asked for, in this order:
//   a cut              drop what is queued, fall away from where the wave is heard
//   quitting           fall away, wait until heard, end
//   tones queued       render the next chunk once the output has room for it
//   sounding, no tone  wait for the next tone until the output is about to run dry, then
//                      fall away
//   silent             wait until what is queued has played, then until asked for more
void StreamToneSink::Feed() {
    std::unique_lock lock(m_lock);
    while (true) {
        if (m_cuts != m_cutsDone) {
            std::uint64_t cut = m_cuts;
            lock.unlock();
            Cut();
            lock.lock();
            m_cutsDone = cut;
            m_answered.notify_all();
            continue;
        }
        if (m_quit) {
            break;
        }
        if (!m_requests.empty()) {
            FeedRequests(lock);
            continue;
        }
        std::size_t queued = m_output->QueuedFrames();
        if (!m_renderer.IsSilent()) {
            if (queued > MarginFrames()) {
                WaitForTones(lock, TimeFor(queued - MarginFrames()));
                continue;
            }
            lock.unlock();
            FallAway();
            lock.lock();
            continue;
        }
        if (queued > 0) {
            m_feederWake.wait_for(lock, TimeFor(queued));
            continue;
        }
        WaitForTones(lock, std::nullopt);
    }
    lock.unlock();
    FallAway();
    Drain();
}

// Beep wakes the feeder only while it waits here: at other times it would wake for nothing,
// and every wake-up costs more CPU than rendering a period.
void StreamToneSink::WaitForTones(std::unique_lock<std::mutex>& lock,
                                  std::optional<std::chrono::microseconds> longest) {
    m_feederWaitsForTones = true;
    auto asked = [&] { return m_quit || m_cuts != m_cutsDone || !m_requests.empty(); };
    if (longest) {
        m_feederWake.wait_for(lock, *longest, asked);
    } else {
        m_feederWake.wait(lock, asked);
    }
    m_feederWaitsForTones = false;
}

// The queue is topped up only once it is down to half: each wake-up costs more than the
// samples it renders, so the feeder wakes a few times a second, not a hundred.
void StreamToneSink::FeedRequests(std::unique_lock<std::mutex>& lock) {
    std::size_t queued = m_output->QueuedFrames();
    std::size_t buffer = m_output->BufferFrames();
    if (queued > buffer / 2) {
        m_feederWake.wait_for(lock, TimeFor(queued - buffer / 2));
        return;
    }
    // One chunk never spans two tones, so a snapshot at its start describes all of it.
    Request& request = m_requests.front();
    if (!request.started) {
        m_renderer.SetFrequency(request.frequency);
        request.started = true;
    }
    ToneRenderer before = m_renderer;
    std::size_t frames = std::min(request.frames, buffer - queued);
    m_chunk.resize(frames);
    m_renderer.Render(m_chunk.data(), frames);
    request.frames -= frames;
    if (request.frames == 0) {
        m_doneId = request.id;
        m_requests.pop_front();
        m_answered.notify_all();
    }
    lock.unlock();
    WriteChunk(frames, before);
    lock.lock();
}

void StreamToneSink::FallAway() {
    if (m_renderer.IsSilent()) {
        return;
    }
    m_renderer.SetFrequency(0);
    ToneRenderer before = m_renderer;
    std::size_t frames = m_renderer.FramesUntilSilent();
    m_chunk.resize(frames);
    m_renderer.Render(m_chunk.data(), frames);
    WriteChunk(frames, before);
}

void StreamToneSink::Cut() {
    std::size_t queued = std::min<std::uint64_t>(m_output->QueuedFrames(), m_framesWritten);
    std::uint64_t heard = m_framesWritten - queued;
    m_output->Drop();
    // Bring the renderer back to the sample being heard, so the fall continues the wave from
    // there instead of jumping to where the dropped samples would have left it.
    auto snapshot = std::find_if(m_history.rbegin(), m_history.rend(),
                                 [&](const Snapshot& s) { return s.firstFrame <= heard; });
    if (queued > 0 && snapshot != m_history.rend()) {
        ToneRenderer renderer = snapshot->renderer;
        m_chunk.resize(heard - snapshot->firstFrame);
        renderer.Render(m_chunk.data(), m_chunk.size());
        m_renderer = renderer;
    }
    m_framesWritten = heard;
    m_history.clear();
    FallAway();
}

void StreamToneSink::Drain() {
    std::size_t queued = m_output->QueuedFrames();
    // Bounded: a device that never plays what it holds must not keep the program alive.
    for (int tries = 0; queued > 0 && tries < 100; ++tries) {
        std::this_thread::sleep_for(TimeFor(queued) + std::chrono::milliseconds(1));
        queued = m_output->QueuedFrames();
    }
}

void StreamToneSink::WriteChunk(std::size_t frames, const ToneRenderer& before) {
    if (frames == 0) {
        return;
    }
    m_history.push_back({m_framesWritten, before});
    // Snapshots older than anything still queued can never be needed.
    std::uint64_t oldestQueued =
        m_framesWritten > m_output->BufferFrames() ? m_framesWritten - m_output->BufferFrames() : 0;
    while (m_history.size() > 1 && m_history[1].firstFrame <= oldestQueued) {
        m_history.pop_front();
    }
    if (!m_output->Write(m_chunk.data(), frames) && !m_outputFailed) {
        // The device went away while playing: say so once and go on in silence, still in
        // real time, so the worker never spins.
        std::fputs("veltrane: the sound device stopped taking samples; playing nothing from now "
                   "on\n",
                   stderr);
        m_outputFailed = true;
        m_output = std::make_unique<ClockPcmOutput>(m_sampleRate);
        m_output->Write(m_chunk.data(), frames);
    }
    m_framesWritten += frames;
}
