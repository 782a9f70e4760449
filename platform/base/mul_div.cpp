/*
 * Scales an integer by a fraction, dividing magnitudes and putting the sign back afterwards.
 */
#include "platform/base/mul_div.h"

#include <cstdint>
#include <limits>

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t divisor = denominator;
    bool negative = (product < 0) != (divisor < 0);
    std::int64_t magnitude = (product < 0 ? -product : product);
    std::int64_t divisorMagnitude = (divisor < 0 ? -divisor : divisor);
    // Adding half the divisor before the truncating division rounds halves up in magnitude: 5 * 1
    // / 2 gives (5 + 1) / 2 = 3, and -5 gives -3.
    std::int64_t quotient = (magnitude + divisorMagnitude / 2) / divisorMagnitude;
    std::int64_t result = negative ? -quotient : quotient;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) {
        return -1;
    }
    return static_cast<int>(result);
}
