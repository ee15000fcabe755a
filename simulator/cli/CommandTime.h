#pragma once
// A time named on qfsim's command line (SECONDS), and the host's times of a range of frames
// from it.
#include <cstdint>
#include <optional>
#include <string>

#include "hostapi/time.h"

namespace sim {

// value / scale seconds, in lowest terms.
struct CommandTime {
    uint64_t value = 0;
    uint64_t scale = 1;

    double seconds() const { return static_cast<double>(value) / static_cast<double>(scale); }
};

// A decimal number of seconds ("1.5", "0.25"), rounded to the nearest thousandth (halves
// up), or a fraction of whole numbers ("1/24"), taken exactly. Empty for anything else:
// other characters, nothing, a sign, an exponent, or a time the host's time value can't
// hold (a numerator above 2^31 - 1, a denominator of 0 or above 2^32 - 1).
std::optional<CommandTime> parseCommandTime(const std::wstring& text);

// The host's times of a range of frames, the first at the named time and each next one a
// frame duration (1 / framesPerSecond) later, all exact. One instant gets one and the same
// host time however it was named, so that frame k of a range and the same instant rendered
// alone are the very same call: the scale is the least common multiple of 1000 x
// framesPerSecond and the time's denominator (1000 x framesPerSecond for any decimal).
struct FrameClock {
    A_long first = 0;
    A_long step = 0;
    A_u_long scale = 1;

    A_Time at(int frame) const { return {first + frame * step, scale}; }
};

// Empty when a frame's time doesn't fit the host's time value.
std::optional<FrameClock> frameClock(CommandTime start, long framesPerSecond, int frames);

}  // namespace sim
