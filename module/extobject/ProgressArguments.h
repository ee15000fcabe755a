#pragma once
#include <cstdint>
#include <optional>

#include "hostapi/external_object.h"

namespace qf {

// The figures the progress window shows: `current` of `total` objects.
struct ProgressFigures {
    int32_t current = 0;
    int32_t total = 0;
};

// Reads (current, total) from a script call: exactly two numbers (double, signed or
// unsigned integer; integers are read as signed), each finite, not negative and at most
// 5000, truncated toward zero, current not above total. Anything else is refused.
std::optional<ProgressFigures> readProgressFigures(const TaggedData* argv, long argc);

}  // namespace qf
