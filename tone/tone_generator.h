#pragma once

#include "platform/audio/tone_sink.h"
#include "platform/base/win_types.h"
#include "tone/error_reporter.h"
#include "tone/tone_worker.h"

#include <atomic>
#include <chrono>
#include <cstdint>

class CToneGenerator {
public:
    // How long a loop rests after a tone of no length (a sweep with a delay of 0, or a tune
    // that has only such tones): no sink takes any time for one, and without the rest the worker
    // would run through them as fast as the processor allows. A period of the sound stream.
    static constexpr std::chrono::milliseconds kZeroTonePause{10};

    CToneGenerator(IToneSink& sink, IErrorReporter& reporter);
    virtual ~CToneGenerator();
    CToneGenerator(const CToneGenerator&) = delete;
    CToneGenerator& operator=(const CToneGenerator&) = delete;

    // Points the melody at the RCDATA resource with this id (taken modulo 65536) in the
    // program's own module; a missing resource leaves a melody of no words.
    void LoadMelody(unsigned int resourceId);
    void StartMelody();
    // A delay of 0 sounds every frequency as a tone of no length, silent, one every
    // kZeroTonePause, until Stop.
    void StartSweep();
    // Ends whichever worker runs and cuts the sounding tone. When it returns, the worker
    // makes no further call to the sink.
    void Stop();
    // Checks the four numbers (0..32767 each, in this order), reports the first bad one and
    // returns false; otherwise puts the frequencies in ascending order in the caller's
    // variables, keeps all four for the sweep and returns true.
    bool ValidateAndSet(int& frequency1, int& frequency2, int& delay, int& step);

private:
    int SweepLoop(const StopFlag& stop);
    static int MelodyLoop(IToneSink& sink, const BYTE* words, int wordCount, const StopFlag& stop);

    IToneSink& m_sink;
    IErrorReporter& m_reporter;
    HRSRC m_melodyResource = nullptr;
    // The melody's little-endian 16-bit words, as the resource holds them; owned by the
    // program's module, never freed here.
    const BYTE* m_melodyWords = nullptr;
    ToneWorker m_melodyWorker;
    ToneWorker m_sweepWorker;
    int m_wordCount = 0;
    std::atomic<int> m_lowerFrequency{0};
    std::atomic<int> m_upperFrequency{0};
    std::atomic<int> m_delay{0};
    std::atomic<int> m_step{0};
};
