#pragma once
// Host times as the keys of per-frame caches, and times made from a stream's seconds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "hostapi/project_handles.h"
#include "hostapi/time.h"

namespace qf {

// value x 1,000,000 / scale in double precision, rounded to nearest with halves away from
// zero. A time beyond the range of int64 (a scale of 0 among them) saturates; NaN gives 0.
int64_t roundedMicroseconds(const A_Time& time);

// value / scale x 1,000,000 in double precision, truncated toward zero; saturating likewise.
int64_t truncatedMicroseconds(const A_Time& time);

// A layer at a time (its roundedMicroseconds), as the key of a per-frame cache.
using LayerTimeKey = std::pair<AEGP_LayerH, int64_t>;
struct LayerTimeKeyHash {
    size_t operator()(const LayerTimeKey& key) const noexcept {
        const size_t layer = std::hash<AEGP_LayerH>{}(key.first);
        return layer ^ (std::hash<int64_t>{}(key.second) + 0x9e3779b97f4a7c15ULL + (layer << 6) + (layer >> 2));
    }
};

// A time of `seconds`: whole microseconds when they fit a 32-bit value, else whole
// milliseconds, else whole seconds, truncated toward zero. Seconds beyond what a 32-bit value
// holds saturate (an infinity among them); NaN gives time 0.
A_Time timeFromSeconds(double seconds);

}  // namespace qf
