#pragma once
// The instances of every layer of a composition index, and the matching of the host's layer
// contexts to them by world matrix.
#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "scene/HierarchyCandidate.h"

namespace qf {

// A context matches an instance whose world matrix differs from the host's by less than
// this in every element.
constexpr float candidateMatchTolerance = 0.05f;

// Up to this many instances of a layer are compared one by one; a layer with more gets an
// index of their translations at its first match.
constexpr uint32_t instancesComparedInTurn = 16;

class CandidateSet {
public:
    // The layers' table takes its memory from `memory`, which must outlive the set.
    explicit CandidateSet(std::pmr::memory_resource* memory = std::pmr::get_default_resource());
    ~CandidateSet();
    CandidateSet(const CandidateSet&) = delete;
    CandidateSet& operator=(const CandidateSet&) = delete;

    // Appends an instance to its layer's list.
    void add(HierarchyCandidate candidate);

    // The unused instance of `layer` under `topLayer` whose world is nearest to the host's
    // matrix (the largest difference of the 16 elements), the first of equal ones, when that
    // is below the tolerance; it is marked used. Null when none is. Of a layer with many
    // instances only those near the host's translation are compared, so matching every
    // context of a layer costs about as much as the layer's instances, however many there are.
    HierarchyCandidate* match(AEGP_LayerH topLayer, AEGP_LayerH layer, const Matrix4& host);

    // The layer's instances in the order they were added; empty when it has none.
    std::vector<const HierarchyCandidate*> instancesOf(AEGP_LayerH layer) const;

private:
    struct TranslationIndex;
    // A layer's instances, linked through `nextOfLayer_` in the order they were added.
    struct LayerInstances {
        uint32_t first = 0;
        uint32_t last = 0;
        uint32_t count = 0;
        std::unique_ptr<TranslationIndex> index;  // made at the first match, when worth it
    };
    struct Best {
        uint32_t position = 0;
        float distance = 1e30f;
        bool found = false;
    };

    void consider(uint32_t position, AEGP_LayerH topLayer, const Matrix4& host, Best& best) const;
    void compareInTurn(const LayerInstances& instances, AEGP_LayerH topLayer, const Matrix4& host,
                       Best& best) const;
    void compareNearby(TranslationIndex& index, AEGP_LayerH topLayer, const std::array<int64_t, 3>& home,
                       const Matrix4& host, Best& best);
    std::unique_ptr<TranslationIndex> makeIndex(const LayerInstances& instances) const;

    // Every instance in the order added, in one array: an index of thousands of clones adds
    // them without an allocation each.
    std::vector<HierarchyCandidate> candidates_;
    std::vector<uint32_t> nextOfLayer_;
    std::pmr::unordered_map<AEGP_LayerH, LayerInstances> layers_;
};

// The largest absolute difference of the 16 elements; a difference that is not a number is
// passed over.
float worldDistance(const Matrix4& world, const Matrix4& host);

}  // namespace qf
