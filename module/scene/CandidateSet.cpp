#include "scene/CandidateSet.h"

#include <cmath>
#include <functional>
#include <optional>

namespace qf {

namespace {

// Wider than the tolerance, so an instance within it lies in the context's cell or a
// neighbouring one whatever the rounding of the differences.
constexpr double cellSize = 0.0625;

std::optional<std::array<int64_t, 3>> cellOf(float x, float y, float z) {
    std::array<int64_t, 3> cell{};
    const float translation[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(translation[axis])) return std::nullopt;
        // A float is below 2^128, so the cell number fits int64 comfortably.
        cell[axis] = static_cast<int64_t>(std::floor(translation[axis] / cellSize));
    }
    return cell;
}

}  // namespace

float worldDistance(const Matrix4& world, const Matrix4& host) {
    float distance = 0;
    for (int k = 0; k < 16; ++k) {
        const float difference = std::fabs(world[k] - host[k]);
        if (difference > distance) distance = difference;
    }
    return distance;
}

size_t CandidateSet::CellHash::operator()(const CellKey& key) const noexcept {
    size_t hash = std::hash<const void*>()(key.layer);
    const auto mix = [&hash](size_t value) { hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2); };
    mix(std::hash<const void*>()(key.topLayer));
    for (const int64_t c : key.cell) mix(std::hash<int64_t>()(c));
    return hash;
}

void CandidateSet::add(HierarchyCandidate candidate) {
    std::vector<HierarchyCandidate>& list = byLayer_[candidate.layer];
    const auto position = static_cast<uint32_t>(list.size());
    const Matrix4& world = candidate.world;
    if (const auto cell = cellOf(world[12], world[13], world[14])) {
        cells_[CellKey{candidate.layer, candidate.topLayer, *cell}].positions.push_back(position);
    } else {
        unplaced_[candidate.layer].push_back(position);
    }
    list.push_back(std::move(candidate));
}

void CandidateSet::consider(const std::vector<HierarchyCandidate>& list, uint32_t position, AEGP_LayerH topLayer,
                            const Matrix4& host, Best& best) const {
    const HierarchyCandidate& candidate = list[position];
    if (candidate.used || candidate.topLayer != topLayer) return;
    const float distance = worldDistance(candidate.world, host);
    // Of equal distances the instance added first wins, whichever cell it was found in.
    if (distance < best.distance || (best.found && distance == best.distance && position < best.position)) {
        best = {position, distance, true};
    }
}

void CandidateSet::scanCell(Cell& cell, const std::vector<HierarchyCandidate>& list, AEGP_LayerH topLayer,
                            const Matrix4& host, Best& best) const {
    while (cell.firstUnused < cell.positions.size() && list[cell.positions[cell.firstUnused]].used) {
        ++cell.firstUnused;
    }
    for (size_t i = cell.firstUnused; i < cell.positions.size(); ++i) {
        consider(list, cell.positions[i], topLayer, host, best);
        // Positions ascend, so nothing later in the cell beats an exact match.
        if (best.found && best.distance == 0) return;
    }
}

HierarchyCandidate* CandidateSet::match(AEGP_LayerH topLayer, AEGP_LayerH layer, const Matrix4& host) {
    const auto found = byLayer_.find(layer);
    if (found == byLayer_.end() || found->second.empty()) return nullptr;
    std::vector<HierarchyCandidate>& list = found->second;
    const auto unplaced = unplaced_.find(layer);

    Best best;
    const auto home = cellOf(host[12], host[13], host[14]);
    if (!home) {
        // The context's translation isn't finite: no cell holds its neighbours.
        for (uint32_t position = 0; position < list.size(); ++position) consider(list, position, topLayer, host, best);
    } else {
        // The context's own cell first: an exact match there ends the search, since only an
        // instance at the very same translation could equal it.
        const std::array<int64_t, 3> centre = *home;
        const auto scan = [&](const std::array<int64_t, 3>& cell) {
            const auto it = cells_.find(CellKey{layer, topLayer, cell});
            if (it != cells_.end()) scanCell(it->second, list, topLayer, host, best);
        };
        scan(centre);
        const bool exact = best.found && best.distance == 0 && unplaced == unplaced_.end();
        for (int64_t dx = -1; dx <= 1 && !exact; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    if (dx != 0 || dy != 0 || dz != 0) scan({centre[0] + dx, centre[1] + dy, centre[2] + dz});
                }
            }
        }
        if (unplaced != unplaced_.end()) {
            for (const uint32_t position : unplaced->second) consider(list, position, topLayer, host, best);
        }
    }
    if (!best.found || !(best.distance < candidateMatchTolerance)) return nullptr;
    list[best.position].used = 1;
    return &list[best.position];
}

}  // namespace qf
