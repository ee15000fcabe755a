/*
 * Turns host times into integer microsecond keys and stream seconds into host times, saturating
 * instead of overflowing at every step.
 */
#include "scene/TimeKeys.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace qf {

namespace {

int64_t saturatingInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exact in double; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // The value is already whole here, so the cast below only drops the fractional zero.
    if (value >= limit) return std::numeric_limits<int64_t>::max();
    if (value <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

double microsecondsOf(const A_Time& time) {
    // With scale 0, a nonzero value gives an infinity that saturates, and value 0 gives NaN, hence
    // 0.
    return static_cast<double>(time.value) * 1000000.0 / static_cast<double>(time.scale);
}

}  // namespace

int64_t roundedMicroseconds(const A_Time& time) { return saturatingInt64(std::round(microsecondsOf(time))); }

int64_t truncatedMicroseconds(const A_Time& time) {
    // Divides before scaling, unlike microsecondsOf, and truncates: {2, 3} gives 666666 here but
    // 666667 rounded.
    const double seconds = static_cast<double>(time.value) / static_cast<double>(time.scale);
    return saturatingInt64(std::trunc(seconds * 1000000.0));
}

A_Time timeFromSeconds(double seconds) {
    if (std::isnan(seconds)) return {0, 1000000};
    constexpr double highest = std::numeric_limits<A_long>::max();
    constexpr double lowest = std::numeric_limits<A_long>::min();
    // Tries microseconds, then milliseconds. 3000 s is 3e9 µs, beyond a 32-bit value, so it
    // becomes {3000000, 1000}.
    for (const A_u_long scale : {1000000u, 1000u}) {
        const double value = std::trunc(seconds * scale);
        if (value >= lowest && value <= highest) return {static_cast<A_long>(value), scale};
    }
    // Only beyond about 2.1 million seconds, an infinity included, do whole seconds or saturation
    // apply.
    const double whole = std::trunc(seconds);
    if (whole >= highest) return {std::numeric_limits<A_long>::max(), 1};
    if (whole <= lowest) return {std::numeric_limits<A_long>::min(), 1};
    return {static_cast<A_long>(whole), 1};
}

}  // namespace qf
