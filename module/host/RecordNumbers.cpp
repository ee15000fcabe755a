/*
 * Converts record text and host doubles into float and 32-bit integer values that clamp instead of
 * overflowing, with NaN and unparsable text reading as 0.
 */
#include "host/RecordNumbers.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace qf {

float saturatingFloat(double value) {
    if (std::isnan(value)) return 0.0f;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

int32_t truncatedInt(double value) {
    if (std::isnan(value)) return 0;
    // 2147483647.0 is INT32_MAX exactly, so 2147483647.9 clamps instead of being cast.
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t recordInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capped at 2^32 so a long run of digits cannot overflow int64; truncatedInt then clamps,
        // so "-99999999999" reads as INT32_MIN.
        magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), int64_t{1} << 32);
    }
    return truncatedInt(static_cast<double>(negative ? -magnitude : magnitude));
}

float recordFloat(std::string_view text) {
    // strtod needs a NUL-terminated string, which a string_view does not guarantee.
    const std::string copy(text);
    return saturatingFloat(std::strtod(copy.c_str(), nullptr));
}

}  // namespace qf
