#pragma once

#include "platform/picture/decoded_image.h"

#include <optional>

// The cursors the system provides rather than the program, drawn here pixel by pixel, each
// with its mask and hot spot. (The system bitmaps are the drawing layer's.)
enum class SystemPicture { ArrowCursor, IbeamCursor, HandCursor };

DecodedImage MakeSystemPicture(SystemPicture picture);
