#pragma once
// What the host says of one layer at one time. A precomposition's layers are visited once
// for every clone that shows it, all at the same time, and the host's answers are the same
// each time: the composition index asks once a frame and keeps them here.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>

#include "hostapi/layer_suite.h"
#include "math/Matrix4.h"

namespace qf {

struct LayerAtTime {
    AEGP_ObjectType type = AEGP_ObjectType_AV;
    AEGP_LayerFlags flags = 0;          // not asked of lights and cameras
    std::optional<bool> active;
    std::optional<Matrix4> toWorld;     // the layer's own, without the enclosing clones'
    std::optional<AEGP_ItemH> collapsed;  // the collapsed composition's item it shows, or null
    std::optional<A_Time> innerTime;    // the time inside that composition
};

struct LayerTimeKey {
    AEGP_LayerH layer = nullptr;
    A_long value = 0;
    A_u_long scale = 1;

    bool operator==(const LayerTimeKey& other) const {
        return std::tie(layer, value, scale) == std::tie(other.layer, other.value, other.scale);
    }
};

struct LayerTimeKeyHash {
    size_t operator()(const LayerTimeKey& key) const noexcept {
        const size_t layer = std::hash<AEGP_LayerH>{}(key.layer);
        const uint64_t time = (uint64_t{static_cast<uint32_t>(key.value)} << 32) | key.scale;
        return layer ^ (std::hash<uint64_t>{}(time) + 0x9e3779b97f4a7c15ULL + (layer << 6) + (layer >> 2));
    }
};

}  // namespace qf
