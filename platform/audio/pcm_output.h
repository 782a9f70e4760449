#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A stream of 16-bit mono samples that plays in real time: a sound device, or a clock that
// plays into a file or nowhere. Only the stream sink's feeder thread calls it.
class IPcmOutput {
public:
    virtual ~IPcmOutput() = default;
    virtual unsigned SampleRate() const = 0;
    // Queues samples behind those already queued; the caller keeps the queue within
    // BufferFrames(), so this does not wait.
    virtual bool Write(const std::int16_t* samples, std::size_t frames) = 0;
    // Samples written but not played yet.
    virtual std::size_t QueuedFrames() = 0;
    // Throws away what is queued, so that sound stops now.
    virtual void Drop() = 0;
    // How much the feeder keeps queued at most.
    virtual std::size_t BufferFrames() const = 0;
    // Why the last Write failed, in words for the user.
    virtual std::string FailureReason() const { return "it stopped taking samples"; }
};
