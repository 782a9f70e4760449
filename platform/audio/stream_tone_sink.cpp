#include "platform/audio/stream_tone_sink.h"

#include "platform/audio/clock_pcm_output.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

StreamToneSink::StreamToneSink(std::unique_ptr<IPcmOutput> output, Trouble trouble)
    : m_output(std::move(output)), m_sampleRate(m_output->SampleRate()),
      m_renderer(m_sampleRate.load()), m_trouble(std::move(trouble)) {
    m_feeder = std::thread([this] { Feed(); });
}

StreamToneSink::StreamToneSink(unsigned sampleRate, Trouble trouble)
    : m_output(std::make_unique<ClockPcmOutput>(sampleRate)), m_sampleRate(sampleRate),
      m_renderer(sampleRate), m_outputLost(true), m_trouble(std::move(trouble)),
      m_nextReopen(Clock::now() + kReopenInterval) {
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
        m_requestFrames = 0;
        m_feederWake.notify_all();
        m_answered.notify_all();
        m_answered.wait(lock, [&] { return m_cutsDone >= cut || m_quit; });
        return true;
    }
    unsigned rate = m_sampleRate.load();
    std::size_t frames = ToneRenderer::FramesAt(duration, rate);
    bool audible = frequency == 0 || ToneRenderer::IsAudibleAt(frequency, rate);
    if (frames == 0 || m_quit) {
        return audible;
    }
    std::uint64_t cuts = m_cuts;
    m_requests.push_back({frequency, frames, false});
    m_requestFrames += frames;
    if (m_feederWaitsForTones && m_requestFrames >= m_wakeFeederAt) {
        m_feederWake.notify_all();
    }
    if (AheadOfHearing(Clock::now()) <= kAheadLimit) {
        return audible;
    }
    // A run of tones queued in one go ends here: the feeder can take all of it now.
    ++m_beepsWaiting;
    if (m_feederWaitsForTones) {
        m_feederWake.notify_all();
    }
    while (m_cuts == cuts && !m_quit) {
        Clock::duration ahead = AheadOfHearing(Clock::now());
        if (ahead <= kResumeAhead) {
            break;
        }
        m_answered.wait_for(lock, ahead - kResumeAhead);
    }
    return audible;
}

StreamToneSink::Clock::duration StreamToneSink::AheadOfHearing(Clock::time_point now) const {
    Clock::duration inOutput = std::max(m_outputEndsAt.load() - now, Clock::duration::zero());
    return DurationOf(m_requestFrames) + inOutput;
}

StreamToneSink::Clock::duration StreamToneSink::DurationOf(std::size_t frames) const {
    return std::chrono::nanoseconds(static_cast<std::int64_t>(frames) * 1000000000 /
                                    m_sampleRate.load());
}

// Rounded up, so a wait for a share of the output to play sees it played when it wakes instead
// of waking a sample early and waiting again; never less than a little, so a wait for a sample
// or two does not become a spin.
std::chrono::microseconds StreamToneSink::TimeFor(std::size_t frames) const {
    std::int64_t rate = m_sampleRate.load();
    std::int64_t exact = (static_cast<std::int64_t>(frames) * 1000000 + rate - 1) / rate;
    return std::chrono::microseconds(std::max<std::int64_t>(exact, 500));
}

// One pass looks at what is asked for, in this order:
//   a cut              drop what is queued, fall away from where the wave is heard
//   tones queued       render them once the output has room (also while quitting)
//   quitting           fall away, wait until heard, end
//   sounding, no tone  wait for the next tones until the output is about to run dry, then
//                      fall away
//   silent             wait until what is queued has played, then until asked for more
void StreamToneSink::Feed() {
    std::unique_lock lock(m_lock);
    bool gathered = false;
    while (true) {
        if (m_cuts != m_cutsDone) {
            std::uint64_t cut = m_cuts;
            lock.unlock();
            Cut();
            lock.lock();
            m_cutsDone = cut;
            m_answered.notify_all();
        } else if (!m_requests.empty()) {
            FeedWhileQueued(lock, gathered);
        } else if (m_quit) {
            break;
        } else {
            WaitWhileIdle(lock);
            gathered = gathered && !m_renderer.IsSilent();
        }
    }
    lock.unlock();
    FallAway();
    Drain();
}

// Sound that starts from silence first waits briefly for enough tones to outlast the next
// wake-up: a fast sweep's first tone alone would run dry before its second is queued.
void StreamToneSink::FeedWhileQueued(std::unique_lock<std::mutex>& lock, bool& gathered) {
    if (m_outputLost.load() && m_trouble.reopen && Clock::now() >= m_nextReopen) {
        lock.unlock();
        TryReopen();
        lock.lock();
        return;
    }
    std::size_t enough = 2 * MarginFrames();
    if (!gathered && !m_quit && m_renderer.IsSilent() && m_requestFrames < enough) {
        gathered = true;
        WaitForTones(lock, kGatherTime, enough);
        return;
    }
    gathered = true;
    FeedRequests(lock);
}

void StreamToneSink::WaitWhileIdle(std::unique_lock<std::mutex>& lock) {
    std::size_t queued = QueuedInOutput();
    if (!m_renderer.IsSilent()) {
        if (queued > MarginFrames()) {
            WaitForTones(lock, TimeFor(queued - MarginFrames()),
                         std::numeric_limits<std::size_t>::max());
            return;
        }
        lock.unlock();
        FallAway();
        lock.lock();
        return;
    }
    if (queued > 0) {
        m_feederWake.wait_for(lock, TimeFor(queued));
        return;
    }
    WaitForTones(lock, std::nullopt, 1);
}

// Beep wakes the feeder only while it waits here, and only once enough is queued or a run of
// tones has ended: every wake-up costs more CPU than rendering the tones it brings.
void StreamToneSink::WaitForTones(std::unique_lock<std::mutex>& lock,
                                  std::optional<Clock::duration> longest,
                                  std::size_t wakeAtFrames) {
    m_feederWaitsForTones = true;
    m_wakeFeederAt = wakeAtFrames;
    std::uint64_t waiting = m_beepsWaiting;
    auto asked = [&] {
        return m_quit || m_cuts != m_cutsDone || m_requestFrames >= wakeAtFrames ||
               m_beepsWaiting != waiting;
    };
    if (longest) {
        m_feederWake.wait_for(lock, *longest, asked);
    } else {
        m_feederWake.wait(lock, asked);
    }
    m_feederWaitsForTones = false;
}

// Everything queued goes out in one chunk when the output has room for it; what does not fit
// waits until half of the output has played, so the feeder wakes a few times a second, not a
// hundred.
void StreamToneSink::FeedRequests(std::unique_lock<std::mutex>& lock) {
    std::size_t queued = QueuedInOutput();
    std::size_t buffer = m_output->BufferFrames();
    std::size_t room = queued < buffer ? buffer - queued : 0;
    if (room < m_requestFrames && queued > buffer / 2) {
        m_feederWake.wait_for(lock, TimeFor(queued - buffer / 2));
        return;
    }
    std::size_t frames = RenderRequests(room);
    lock.unlock();
    WriteChunk(frames);
    lock.lock();
}

// Under the lock: takes up to `room` frames of the queued tones into the chunk, a snapshot at
// its start and at every tone that starts in it. The output's end moves on by the chunk now,
// so Beep never counts its frames neither as queued nor as in the output.
std::size_t StreamToneSink::RenderRequests(std::size_t room) {
    m_chunk.resize(std::min(room, m_requestFrames));
    m_chunkSnapshots.clear();
    std::size_t at = 0;
    while (at < m_chunk.size()) {
        Request& request = m_requests.front();
        bool starts = !request.started;
        if (starts) {
            m_renderer.SetFrequency(request.frequency);
            request.started = true;
        }
        if (starts || at == 0) {
            m_chunkSnapshots.push_back({m_framesWritten + at, m_renderer.Save()});
        }
        std::size_t frames = std::min(request.frames, m_chunk.size() - at);
        m_renderer.Render(&m_chunk[at], frames);
        request.frames -= frames;
        m_requestFrames -= frames;
        at += frames;
        if (request.frames == 0) {
            m_requests.pop_front();
        }
    }
    Clock::time_point now = Clock::now();
    m_outputEndsAt.store(std::max(m_outputEndsAt.load(), now) + DurationOf(at));
    return at;
}

std::size_t StreamToneSink::QueuedInOutput() {
    std::size_t queued = m_output->QueuedFrames();
    m_outputEndsAt.store(Clock::now() + DurationOf(queued));
    return queued;
}

void StreamToneSink::FallAway() {
    if (m_renderer.IsSilent()) {
        return;
    }
    m_renderer.SetFrequency(0);
    m_chunkSnapshots.assign(1, {m_framesWritten, m_renderer.Save()});
    std::size_t frames = m_renderer.FramesUntilSilent();
    m_chunk.resize(frames);
    m_renderer.Render(m_chunk.data(), frames);
    m_outputEndsAt.store(std::max(m_outputEndsAt.load(), Clock::now()) + DurationOf(frames));
    WriteChunk(frames);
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
        m_renderer.Restore(snapshot->state);
        m_chunk.resize(heard - snapshot->firstFrame);
        m_renderer.Render(m_chunk.data(), m_chunk.size());
    }
    m_framesWritten = heard;
    m_history.clear();
    m_outputEndsAt.store(Clock::now());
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

void StreamToneSink::WriteChunk(std::size_t frames) {
    if (frames == 0) {
        return;
    }
    m_history.insert(m_history.end(), m_chunkSnapshots.begin(), m_chunkSnapshots.end());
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
    m_nextReopen = Clock::now() + kReopenInterval;
    if (m_trouble.lost) {
        m_trouble.lost(reason);
    }
}

// Tones keep coming while the output is lost; every so often one more try is made to open it.
// The stand-in clock's queue is given up: what it held was silence.
void StreamToneSink::TryReopen() {
    m_nextReopen = Clock::now() + kReopenInterval;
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
        m_requestFrames = 0;
        for (Request& request : m_requests) {
            request.frames = static_cast<std::size_t>(static_cast<std::uint64_t>(request.frames) *
                                                      newRate / oldRate);
            m_requestFrames += request.frames;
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
    m_outputEndsAt.store(Clock::now());
    m_outputLost.store(false);
}
