#pragma once

#include "platform/picture/decoded_image.h"

#include <optional>

// The pictures the system provides rather than the program: the standard cursors and the
// menu check mark, drawn here pixel by pixel. A cursor comes with its mask and hot spot; the
// check mark is monochrome (black mark on white).
enum class SystemPicture { ArrowCursor, IbeamCursor, HandCursor, CheckMark };

DecodedImage MakeSystemPicture(SystemPicture picture);
