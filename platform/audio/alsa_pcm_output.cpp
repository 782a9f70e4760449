#include "platform/audio/alsa_pcm_output.h"

#include <alsa/asoundlib.h>
#include <cerrno>
#include <cstdarg>
#include <mutex>

namespace {
constexpr unsigned kPreferredRate = 96000;
constexpr unsigned kLowestRate = 48000;
constexpr unsigned kPeriodMicroseconds = 20000;
constexpr unsigned kDeviceBufferMicroseconds = 250000;
// How much the sink keeps queued: topped up when half has played, so the feeder wakes about
// twelve times a second; a silence request drops it all, so depth costs no promptness.
constexpr unsigned kQueueMicroseconds = 160000;
// ALSA prints its own diagnostics to stderr, several lines for a missing card; the sink says
// once, in one line, what failed and what to do about it instead.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

AlsaPcmOutput::~AlsaPcmOutput() {
    if (m_pcm != nullptr) {
        snd_pcm_close(m_pcm);
    }
}

std::unique_ptr<AlsaPcmOutput> AlsaPcmOutput::Open(const std::string& device, std::string& error) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(QuietAlsaError); });
    std::unique_ptr<AlsaPcmOutput> output(new AlsaPcmOutput);
    int result = snd_pcm_open(&output->m_pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (result < 0) {
        output->m_pcm = nullptr;
        error = snd_strerror(result);
        return nullptr;
    }
    if (!output->Configure(error)) {
        return nullptr;
    }
    return output;
}

bool AlsaPcmOutput::Configure(std::string& error) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    snd_pcm_hw_params_any(m_pcm, hw);
    unsigned rate = kPreferredRate;
    int result = snd_pcm_hw_params_set_access(m_pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (result == 0) {
        result = snd_pcm_hw_params_set_format(m_pcm, hw, SND_PCM_FORMAT_S16);
    }
    if (result == 0) {
        result = snd_pcm_hw_params_set_channels(m_pcm, hw, 1);
    }
    if (result == 0 && snd_pcm_hw_params_test_rate(m_pcm, hw, kPreferredRate, 0) != 0) {
        rate = kLowestRate;
        result = snd_pcm_hw_params_set_rate_min(m_pcm, hw, &rate, nullptr);
        if (result == 0) {
            result = snd_pcm_hw_params_set_rate_first(m_pcm, hw, &rate, nullptr);
        }
    } else if (result == 0) {
        result = snd_pcm_hw_params_set_rate(m_pcm, hw, kPreferredRate, 0);
    }
    unsigned period = kPeriodMicroseconds;
    unsigned buffer = kDeviceBufferMicroseconds;
    if (result == 0) {
        snd_pcm_hw_params_set_period_time_near(m_pcm, hw, &period, nullptr);
        snd_pcm_hw_params_set_buffer_time_near(m_pcm, hw, &buffer, nullptr);
        result = snd_pcm_hw_params(m_pcm, hw);
    }
    if (result < 0) {
        error = snd_strerror(result);
        return false;
    }
    snd_pcm_uframes_t deviceBuffer = 0;
    snd_pcm_hw_params_get_buffer_size(hw, &deviceBuffer);
    m_sampleRate = rate;

    // Playing starts with the first samples, not when the device's buffer is full: the sink
    // never fills it.
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_sw_params_current(m_pcm, sw);
    snd_pcm_sw_params_set_start_threshold(m_pcm, sw, 1);
    snd_pcm_sw_params(m_pcm, sw);

    std::size_t wanted = static_cast<std::size_t>(rate) * kQueueMicroseconds / 1000000;
    std::size_t room = deviceBuffer * 3 / 4;
    m_bufferFrames = wanted < room ? wanted : room;
    m_clock = std::make_unique<PlaybackClock>(rate);
    return true;
}

bool AlsaPcmOutput::Recover(int error) {
    // An underrun (the stream ran dry: nothing follows a finished tone) or a suspend; the
    // stream is made ready again for the next samples.
    return snd_pcm_recover(m_pcm, error, 1) == 0;
}

bool AlsaPcmOutput::Write(const std::int16_t* samples, std::size_t frames) {
    std::size_t total = frames;
    while (frames > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, samples, frames);
        if (written == -EAGAIN) {
            continue;
        }
        if (written < 0) {
            if (!Recover(static_cast<int>(written))) {
                m_failure = snd_strerror(static_cast<int>(written));
                return false;
            }
            continue;
        }
        samples += written;
        frames -= static_cast<std::size_t>(written);
    }
    auto now = PlaybackClock::Clock::now();
    m_clock->Wrote(total, now);
    if (!m_pacingKnown) {
        snd_pcm_sframes_t delay = 0;
        m_pacedByClock = snd_pcm_delay(m_pcm, &delay) == 0 && delay == 0;
        m_pacingKnown = true;
    }
    return true;
}

std::size_t AlsaPcmOutput::QueuedFrames() {
    if (m_pacedByClock) {
        return m_clock->Queued(PlaybackClock::Clock::now());
    }
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(m_pcm, &delay) < 0 || delay < 0) {
        // Ran dry: nothing is queued any more.
        return 0;
    }
    return static_cast<std::size_t>(delay);
}

void AlsaPcmOutput::Drop() {
    snd_pcm_drop(m_pcm);
    snd_pcm_prepare(m_pcm);
    m_clock->Drop();
}
