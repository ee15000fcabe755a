#pragma once
// The instances of every layer of a composition index, and the matching of the host's layer
// contexts to them by world matrix.
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "scene/HierarchyCandidate.h"

namespace qf {

// A context matches an instance whose world matrix differs from the host's by less than
// this in every element.
constexpr float candidateMatchTolerance = 0.05f;

class CandidateSet {
public:
    // Appends an instance to its layer's list.
    void add(HierarchyCandidate candidate);

    // The unused instance of `layer` under `topLayer` whose world is nearest to the host's
    // matrix (the largest difference of the 16 elements), the first of equal ones, when that
    // is below the tolerance; it is marked used. Null when none is. Only instances near the
    // host's translation are compared, so matching every context of a layer costs about as
    // much as the layer's instances, however many there are.
    HierarchyCandidate* match(AEGP_LayerH topLayer, AEGP_LayerH layer, const Matrix4& host);

    // Every layer's instances in the order they were added.
    const std::map<AEGP_LayerH, std::vector<HierarchyCandidate>>& byLayer() const { return byLayer_; }

private:
    struct CellKey {
        AEGP_LayerH layer;
        AEGP_LayerH topLayer;
        std::array<int64_t, 3> cell;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        size_t operator()(const CellKey& key) const noexcept;
    };
    // Positions in the layer's list, ascending; those before `firstUnused` are all used.
    struct Cell {
        std::vector<uint32_t> positions;
        size_t firstUnused = 0;
    };
    struct Best {
        uint32_t position = 0;
        float distance = 1e30f;
        bool found = false;
    };

    void consider(const std::vector<HierarchyCandidate>& list, uint32_t position, AEGP_LayerH topLayer,
                  const Matrix4& host, Best& best) const;
    void scanCell(Cell& cell, const std::vector<HierarchyCandidate>& list, AEGP_LayerH topLayer,
                  const Matrix4& host, Best& best) const;

    std::map<AEGP_LayerH, std::vector<HierarchyCandidate>> byLayer_;
    std::unordered_map<CellKey, Cell, CellHash> cells_;
    // Instances whose translation is not finite: compared with every context of their layer.
    std::map<AEGP_LayerH, std::vector<uint32_t>> unplaced_;
};

// The largest absolute difference of the 16 elements; a difference that is not a number is
// passed over.
float worldDistance(const Matrix4& world, const Matrix4& host);

}  // namespace qf
