#pragma once
#include <cstdint>

namespace qf {

// What each of the renderer's GPU caches may hold, in counted bytes, after a frame.
constexpr uint64_t gpuCacheBudget = 268'435'456;  // 256 MiB

// Erases the least recently used entries of an ordered map (values with `bytes` and
// `lastUsedFrame`) until `bytes` is within `budget`. On equal frames the first key goes.
template <class Cache>
void trimToBudget(Cache& cache, uint64_t& bytes, uint64_t budget) {
    while (bytes > budget && !cache.empty()) {
        auto oldest = cache.begin();
        for (auto entry = cache.begin(); entry != cache.end(); ++entry) {
            if (entry->second.lastUsedFrame < oldest->second.lastUsedFrame) oldest = entry;
        }
        bytes -= oldest->second.bytes;
        cache.erase(oldest);
    }
}

}  // namespace qf
