#pragma once
#include <algorithm>
#include <vector>

namespace qfbench {

// The middle value, or the mean of the two middle ones; at least one value.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace qfbench
