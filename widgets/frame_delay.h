#pragma once

#include "widgets/gif_frame_cut.h"

// How long a frame stays on show, in milliseconds, for its GIF delay in hundredths of a second.
// Delays below 5 are what many GIFs carry to mean "as fast as you like", and showing them that
// fast only burns the processor, so they get 100 ms. A frame without a graphic control
// extension has no delay at all and is treated the same way: taken at face value, its
// marker (all bits set) times ten would hold the frame for about 49.7 days.
inline constexpr DWORD FrameWaitMilliseconds(DWORD delay) {
    if (delay == GifFrameCut::kNoDelay || delay < 5) {
        return 100;
    }
    // A control extension holds 16 bits, so this cannot wrap.
    return delay * 10;
}
