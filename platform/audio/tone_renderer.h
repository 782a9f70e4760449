#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The samples every sample-based tone sink plays: a sine whose phase carries over from one
// tone to the next (a sweep moves in frequency without a jump in the wave), raised-cosine
// ramps only where sound starts or stops, and a fixed level. A frequency at or above half the
// sample rate cannot be represented and is silence, never an alias.
//
// Where ramps fall, so that every tone keeps its exact length:
//   silence -> tone    the tone's first RampFrames() samples rise from 0;
//   tone -> tone       no ramp, only the frequency changes;
//   tone -> silence    the silence's first RampFrames() samples fall, still at the old
//                      frequency: the tone's own samples stay at full level to its end.
class ToneRenderer {
public:
    // Peak amplitude as a share of full scale: -12 dBFS, loud enough to hear the melody,
    // modest for high tones on speakers that were not made for them.
    static constexpr double kLevel = 0.25;
    static constexpr unsigned kRampMicroseconds = 5000;

    // Where the wave and its envelope stand: all a renderer needs to go on from a sample, so a
    // sink can keep one for every tone it has queued without copying the ramp.
    struct State {
        std::uint64_t phase = 0;
        unsigned sounding = 0;
        bool rising = false;
        std::size_t envelope = 0;
    };

    explicit ToneRenderer(unsigned sampleRate);

    unsigned SampleRate() const { return m_sampleRate; }
    std::size_t RampFrames() const { return m_gains.size() - 1; }
    std::size_t FramesFor(unsigned milliseconds) const {
        return FramesAt(milliseconds, m_sampleRate);
    }
    bool IsAudible(unsigned frequency) const { return IsAudibleAt(frequency, m_sampleRate); }
    static std::size_t FramesAt(unsigned milliseconds, unsigned sampleRate);
    // Whether the frequency can sound at this rate: above 0 and below half the rate.
    static bool IsAudibleAt(unsigned frequency, unsigned sampleRate);

    // The tone the following samples belong to; 0 (or an inaudible one) is silence.
    void SetFrequency(unsigned frequency);
    void Render(std::int16_t* out, std::size_t frames);
    // Nothing sounds and nothing is falling away: further samples would all be zero.
    bool IsSilent() const { return m_envelope == 0 && !m_rising; }
    // Samples until a fall under way has reached silence (0 when silent or sounding).
    std::size_t FramesUntilSilent() const { return m_rising ? 0 : m_envelope; }
    State Save() const { return {m_phase, m_sounding, m_rising, m_envelope}; }
    void Restore(const State& state);

private:
    static constexpr std::size_t kBlock = 8;

    // To the nearest whole number, halves away from zero; the level keeps it within 16 bits.
    static std::int16_t Round(double x) {
        return static_cast<std::int16_t>(x + std::copysign(0.5, x));
    }
    void RenderRun(std::int16_t* out, std::size_t frames);
    void RenderBlocks(std::int16_t* out, std::size_t frames, double gain, double angle,
                      double step);

    unsigned m_sampleRate;
    std::vector<double> m_gains; // the ramp, from 0 to 1
    // The phase in 1/m_sampleRate cycles, kept exact so no error builds up over hours.
    std::uint64_t m_phase = 0;
    unsigned m_sounding = 0; // the frequency heard, also while it falls away
    bool m_rising = false;   // towards full level (a tone) or towards 0 (silence)
    std::size_t m_envelope = 0;
};
