/*
 * Evaluates a property at a composition time. With no keys it returns the constant; before the
 * first key or after the last it returns that key's value; otherwise it interpolates linearly.
 */
#include "simulator/project/Project.h"

namespace sim {

Vec4 Property::at(double seconds) const {
    if (keys.empty()) return constant;
    if (seconds <= keys.front().first) return keys.front().second;
    if (seconds >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        if (seconds > t1) continue;
        const auto& [t0, v0] = keys[i - 1];
        // The guard keeps a zero-length span from dividing by zero. Example: keys (1 s, 0) and (3
        // s, 10) give f = 0.5 and a value of 5 at 2 s.
        const double f = t1 > t0 ? (seconds - t0) / (t1 - t0) : 1.0;
        Vec4 out{};
        for (int c = 0; c < 4; ++c) out[c] = v0[c] + (v1[c] - v0[c]) * f;
        return out;
    }
    return keys.back().second;
}

}  // namespace sim
