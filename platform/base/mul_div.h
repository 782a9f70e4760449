#pragma once

#include "platform/base/win_types.h"

// number * numerator / denominator with a 64-bit intermediate, rounded half away from zero.
// Returns -1 when the denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);
