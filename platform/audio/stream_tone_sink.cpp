#include "platform/audio/stream_tone_sink.h"

#include "platform/audio/clock_pcm_output.h"

#include <algorithm>
#include <cstdio>
#include <utility>

StreamToneSink::StreamToneSink(std::unique_ptr<IPcmOutput> output, Trouble trouble)
    : m_output(std::move(output)), m_sampleRate(m_output->SampleRate()),
      m_renderer(m_sampleRate.load()), m_trouble(std::move(trouble)) {
    m_feeder = std::thread([this] { Feed(); });
}

StreamToneSink::StreamToneSink(unsigned sampleRate, Trouble trouble)
    : m_output(std::make_unique<ClockPcmOutput>(sampleRate)), m_sampleRate(sampleRate),
      m_renderer(sampleRate), m_outputLost(true), m_trouble(std::move(trouble)),
      m_nextReopen(std::chrono::steady_clock::now() + kReopenInterval) {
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
    unsigned rate = m_sampleRate.load();
    std::size_t frames = ToneRenderer::FramesAt(duration, rate);
    bool audible = frequency == 0 || ToneRenderer::IsAudibleAt(frequency, rate);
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
    auto exact = static_cast<std::int64_t>(frames) * 1000000 / m_sampleRate.load();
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
            if (m_outputLost.load() && m_trouble.reopen &&
                std::chrono::steady_clock::now() >= m_nextReopen) {
                lock.unlock();
                TryReopen();
                lock.lock();
                continue;
            }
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
    if (!m_output->Write(m_chunk.data(), frames) && !m_outputLost.load()) {
        LoseOutput(m_output->FailureReason());
        m_output->Write(m_chunk.data(), frames);
    }
    m_framesWritten += frames;
}

// The device went away, or the file stopped taking samples: say so once and go on in silence,
// still in real time, so the worker never spins.
void StreamToneSink::LoseOutput(const std::string& reason) {
    std::fprintf(stderr,
                 "veltrane: the sound output stopped taking samples (%s); playing "
                 "nothing until it comes back\n",
                 reason.c_str());
    m_output = std::make_unique<ClockPcmOutput>(m_sampleRate.load());
    m_history.clear();
    m_outputLost.store(true);
    m_nextReopen = std::chrono::steady_clock::now() + kReopenInterval;
    if (m_trouble.lost) {
        m_trouble.lost(reason);
    }
}

// Tones keep coming while the output is lost; every so often one more try is made to open it.
// The stand-in clock's queue is given up: what it held was silence.
void StreamToneSink::TryReopen() {
    m_nextReopen = std::chrono::steady_clock::now() + kReopenInterval;
    std::string error;
    std::unique_ptr<IPcmOutput> output = m_trouble.reopen(error);
    if (!output) {
        return;
    }
    std::lock_guard lock(m_lock);
    unsigned oldRate = m_sampleRate.load();
    unsigned newRate = output->SampleRate();
    if (newRate != oldRate) {
        // What is left of each queued tone keeps its time at the new rate.
        for (Request& request : m_requests) {
            request.frames = static_cast<std::size_t>(static_cast<std::uint64_t>(request.frames) *
                                                      newRate / oldRate);
        }
        m_sampleRate.store(newRate);
    }
    m_output = std::move(output);
    // The sound starts afresh from silence on the new output, with its ramp.
    m_renderer = ToneRenderer(newRate);
    if (!m_requests.empty() && m_requests.front().started) {
        m_renderer.SetFrequency(m_requests.front().frequency);
    }
    m_history.clear();
    m_framesWritten = 0;
    m_outputLost.store(false);
}
