#include "platform/audio/tone_renderer.h"

#include <algorithm>
#include <array>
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

void ToneRenderer::Restore(const State& state) {
    m_phase = state.phase;
    m_sounding = state.sounding;
    m_rising = state.rising;
    m_envelope = state.envelope;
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
        double angle = 2.0 * std::numbers::pi * static_cast<double>(m_phase) / m_sampleRate;
        double step = 2.0 * std::numbers::pi * static_cast<double>(m_sounding) / m_sampleRate;
        if (frames < kBlock) {
            for (std::size_t i = 0; i < frames; ++i) {
                out[i] = Round(gain * std::sin(angle + step * static_cast<double>(i)));
            }
        } else {
            RenderBlocks(out, frames, gain, angle, step);
        }
    }
    m_phase = (m_phase + static_cast<std::uint64_t>(m_sounding) * frames) % m_sampleRate;
}

// A rotating unit vector stands in for a sine call per sample, turned a block of samples at a
// time: the samples of a block each come from the block's start, independent of one another,
// so they are computed side by side instead of each waiting for the one before. The vector
// starts from the exact phase on every run, so its rounding never accumulates.
void ToneRenderer::RenderBlocks(std::int16_t* out, std::size_t frames, double gain, double angle,
                                double step) {
    std::array<double, kBlock> blockC{}, blockS{};
    for (std::size_t k = 0; k < kBlock; ++k) {
        blockC[k] = gain * std::cos(step * static_cast<double>(k));
        blockS[k] = gain * std::sin(step * static_cast<double>(k));
    }
    double turnC = std::cos(step * kBlock), turnS = std::sin(step * kBlock);
    double c = std::cos(angle), s = std::sin(angle);
    std::size_t i = 0;
    for (; i + kBlock <= frames; i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) {
            out[i + k] = Round(s * blockC[k] + c * blockS[k]);
        }
        double nextC = c * turnC - s * turnS;
        s = s * turnC + c * turnS;
        c = nextC;
    }
    for (std::size_t k = 0; i < frames; ++i, ++k) {
        out[i] = Round(s * blockC[k] + c * blockS[k]);
    }
}
