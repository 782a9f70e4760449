#include "platform/audio/tone_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ToneRenderer::ToneRenderer(unsigned sampleRate) : m_sampleRate(sampleRate) {
    std::size_t ramp = static_cast<std::size_t>(sampleRate) * kRampMicroseconds / 1000000;
    m_gains.resize(ramp + 1);
    for (std::size_t i = 0; i <= ramp; ++i) {
        m_gains[i] = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) /
                                          static_cast<double>(ramp));
    }
}

std::size_t ToneRenderer::FramesAt(unsigned milliseconds, unsigned sampleRate) {
    return static_cast<std::size_t>(static_cast<std::uint64_t>(milliseconds) * sampleRate / 1000);
}

bool ToneRenderer::IsAudibleAt(unsigned frequency, unsigned sampleRate) {
    return frequency > 0 && 2ull * frequency < sampleRate;
}

void ToneRenderer::SetFrequency(unsigned frequency) {
    if (IsAudible(frequency)) {
        m_sounding = frequency;
        m_rising = true;
    } else {
        // The old frequency stays to fall away; nothing new sounds.
        m_rising = false;
    }
}

void ToneRenderer::Render(std::int16_t* out, std::size_t frames) {
    std::size_t ramp = RampFrames();
    while (frames > 0) {
        // Split into runs of constant gain: the ramp one sample at a time, a steady level
        // (full or silent) in one run.
        bool steady = m_rising ? m_envelope == ramp : m_envelope == 0;
        std::size_t run = steady ? frames : 1;
        RenderRun(out, run);
        if (!steady && m_rising) {
            ++m_envelope;
        } else if (!steady) {
            --m_envelope;
        }
        out += run;
        frames -= run;
    }
}

void ToneRenderer::RenderRun(std::int16_t* out, std::size_t frames) {
    double gain = m_gains[m_envelope] * kLevel * 32767.0;
    if (gain == 0.0) {
        std::fill(out, out + frames, std::int16_t{0});
    } else {
        // A rotating unit vector stands in for a sine call per sample; it starts from the
        // exact phase on every run, so its rounding never accumulates.
        double angle = 2.0 * std::numbers::pi * static_cast<double>(m_phase) / m_sampleRate;
        double step = 2.0 * std::numbers::pi * static_cast<double>(m_sounding) / m_sampleRate;
        double c = std::cos(angle), s = std::sin(angle);
        double stepC = std::cos(step), stepS = std::sin(step);
        for (std::size_t i = 0; i < frames; ++i) {
            out[i] = static_cast<std::int16_t>(std::lrint(gain * s));
            double nextC = c * stepC - s * stepS;
            s = s * stepC + c * stepS;
            c = nextC;
        }
    }
    m_phase = (m_phase + static_cast<std::uint64_t>(m_sounding) * frames) % m_sampleRate;
}
