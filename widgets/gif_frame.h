#pragma once

#include "platform/base/win_types.h"

// The picture interface of the picture loader; frames only carry a pointer to one.
struct IPicture;

// One frame of an animation as the animated picture control keeps it. The GIF stream reader
// fills the six numbers from a frame cut; the control decodes the cut and stores the picture.
struct GifFrame {
    // Not owned by the record: the control that keeps the frame list holds one reference to
    // each picture and releases it when it empties the list (its Clear), so copying a record
    // never adds or drops a reference.
    IPicture* picture = nullptr;
    LONG width = 0;
    LONG height = 0;
    LONG left = 0;
    LONG top = 0;
    DWORD delay = 0;    // hundredths of a second; 0xFFFFFFFF when the frame had no control block
    DWORD disposal = 0; // 0 to 7, as the graphic control extension gives it
};
