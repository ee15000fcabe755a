/*
 * Collects the layer ids of controls whose names are a prefix followed by a number from 1 to a
 * count, ordered by that number.
 */
#include "scene/NumberedLayerRefs.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace qf {

namespace {

// The number a control name carries after the prefix, when it is one a count can reach.
std::optional<int> numberAfter(std::string_view name, std::string_view prefix, int count) {
    // A bare prefix is rejected, so the digits below are never empty.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    // A leading zero rules out "0" and "01", so 0 never passes. Ten digits at most fit long long
    // without overflow.
    if (digits.front() == '0' || digits.size() > 10) return std::nullopt;
    long long number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number > count) return std::nullopt;
    return static_cast<int>(number);
}

}  // namespace

std::vector<AEGP_LayerIDVal> numberedLayerRefs(const LayerRefMap& refs, const std::string& prefix, int count) {
    std::vector<std::pair<int, AEGP_LayerIDVal>> numbered;
    for (const auto& [name, id] : refs) {
        if (const auto number = numberAfter(name, prefix, count)) numbered.emplace_back(*number, id);
    }
    // Sorting by number puts "Source 2" before "Source 10". With count 5, only "Source 2"
    // survives.
    std::sort(numbered.begin(), numbered.end());
    std::vector<AEGP_LayerIDVal> ids;
    ids.reserve(numbered.size());
    for (const auto& entry : numbered) ids.push_back(entry.second);
    return ids;
}

}  // namespace qf
