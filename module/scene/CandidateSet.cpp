#include "scene/CandidateSet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace qf {

namespace {

// Ten times the tolerance and a power of two (so a cell's edges are exact): a context away
// from its cell's edges finds every instance within the tolerance in its own cell, and only
// near an edge is the neighbour across it searched too.
constexpr double cellSize = 0.5;
// Added to the distance searched for when deciding whether a context lies near an edge, for
// the rounding of the differences.
constexpr double edgeMargin = 1.0 / 1024;

// Translations beyond this have no cell: their cell numbers, and the neighbours' either side,
// would not fit int64. A float can reach 2^128.
constexpr double largestCelledTranslation = 0x1p60;

constexpr uint32_t noInstance = UINT32_MAX;

using Cell = std::array<int64_t, 3>;

// Empty for a translation that is not finite or lies too far out for a cell number; such an
// instance is compared with every context, such a context with every instance.
std::optional<Cell> cellOf(const Matrix4& world) {
    Cell cell{};
    for (int axis = 0; axis < 3; ++axis) {
        const float translation = world[12 + axis];
        if (!(std::fabs(translation) <= largestCelledTranslation)) return std::nullopt;
        cell[axis] = static_cast<int64_t>(std::floor(translation / cellSize));
    }
    return cell;
}

// The cells along one axis that may hold an instance within `distance` of a context at
// `translation`, whose own cell is `home`: the home cell and, near its edges, a neighbour.
std::pair<int64_t, int64_t> cellsWithinReach(float translation, int64_t home, float distance) {
    const double lowEdge = static_cast<double>(home) * cellSize;
    const double reach = distance + edgeMargin;
    return {translation - reach < lowEdge ? home - 1 : home,
            translation + reach >= lowEdge + cellSize ? home + 1 : home};
}

struct CellKey {
    AEGP_LayerH topLayer;
    Cell cell;
    bool operator==(const CellKey&) const = default;
    bool operator<(const CellKey& other) const {
        if (topLayer != other.topLayer) return std::less<AEGP_LayerH>()(topLayer, other.topLayer);
        return cell < other.cell;
    }
};

struct CellKeyHash {
    size_t operator()(const CellKey& key) const noexcept {
        size_t hash = std::hash<const void*>()(key.topLayer);
        for (const int64_t c : key.cell) hash ^= std::hash<int64_t>()(c) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
        return hash;
    }
};

}  // namespace

// One layer's instances grouped by the cell of their translation.
struct CandidateSet::TranslationIndex {
    // A cell's instances are positions[begin, end), ascending; those before `firstUnused`
    // are all used.
    struct Range {
        uint32_t begin = 0;
        uint32_t end = 0;
        uint32_t firstUnused = 0;
    };
    std::vector<uint32_t> positions;
    std::unordered_map<CellKey, Range, CellKeyHash> cells;
    // Instances without a cell (a translation not finite or too far out): compared with every
    // context of the layer.
    std::vector<uint32_t> unplaced;
};

CandidateSet::CandidateSet(std::pmr::memory_resource* memory) : layers_(memory) {}
CandidateSet::~CandidateSet() = default;

float worldDistance(const Matrix4& world, const Matrix4& host) {
    float distance = 0;
    for (int k = 0; k < 16; ++k) {
        const float difference = std::fabs(world[k] - host[k]);
        if (difference > distance) distance = difference;
    }
    return distance;
}

void CandidateSet::add(HierarchyCandidate candidate) {
    const auto position = static_cast<uint32_t>(candidates_.size());
    LayerInstances& instances = layers_[candidate.layer];
    if (instances.count == 0) {
        instances.first = position;
    } else {
        nextOfLayer_[instances.last] = position;
    }
    instances.last = position;
    ++instances.count;
    instances.index.reset();  // made again from all the instances when next needed
    candidates_.push_back(std::move(candidate));
    nextOfLayer_.push_back(noInstance);
}

std::vector<const HierarchyCandidate*> CandidateSet::instancesOf(AEGP_LayerH layer) const {
    std::vector<const HierarchyCandidate*> out;
    const auto found = layers_.find(layer);
    if (found == layers_.end()) return out;
    for (uint32_t position = found->second.first; position != noInstance; position = nextOfLayer_[position]) {
        out.push_back(&candidates_[position]);
    }
    return out;
}

void CandidateSet::consider(uint32_t position, AEGP_LayerH topLayer, const Matrix4& host, Best& best) const {
    const HierarchyCandidate& candidate = candidates_[position];
    if (candidate.used || candidate.topLayer != topLayer) return;
    const float distance = worldDistance(candidate.world, host);
    // Of equal distances the instance added first wins, whichever cell it was found in.
    if (distance < best.distance || (best.found && distance == best.distance && position < best.position)) {
        best = {position, distance, true};
    }
}

void CandidateSet::compareInTurn(const LayerInstances& instances, AEGP_LayerH topLayer, const Matrix4& host,
                                 Best& best) const {
    for (uint32_t position = instances.first; position != noInstance; position = nextOfLayer_[position]) {
        consider(position, topLayer, host, best);
    }
}

std::unique_ptr<CandidateSet::TranslationIndex> CandidateSet::makeIndex(const LayerInstances& instances) const {
    auto index = std::make_unique<TranslationIndex>();
    std::vector<std::pair<CellKey, uint32_t>> placed;
    placed.reserve(instances.count);
    for (uint32_t position = instances.first; position != noInstance; position = nextOfLayer_[position]) {
        const HierarchyCandidate& candidate = candidates_[position];
        if (const auto cell = cellOf(candidate.world)) {
            placed.push_back({{candidate.topLayer, *cell}, position});
        } else {
            index->unplaced.push_back(position);
        }
    }
    std::sort(placed.begin(), placed.end());
    index->positions.reserve(placed.size());
    index->cells.reserve(placed.size());
    TranslationIndex::Range* range = nullptr;
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto at = static_cast<uint32_t>(i);
        if (i == 0 || !(placed[i].first == placed[i - 1].first)) {
            range = &index->cells.emplace(placed[i].first, TranslationIndex::Range{at, at, at}).first->second;
        }
        index->positions.push_back(placed[i].second);
        range->end = at + 1;
    }
    return index;
}

void CandidateSet::compareNearby(TranslationIndex& index, AEGP_LayerH topLayer, const Cell& home, const Matrix4& host,
                                 Best& best) {
    const auto scan = [&](const Cell& cell) {
        const auto found = index.cells.find(CellKey{topLayer, cell});
        if (found == index.cells.end()) return;
        TranslationIndex::Range& range = found->second;
        while (range.firstUnused < range.end && candidates_[index.positions[range.firstUnused]].used) {
            ++range.firstUnused;
        }
        for (uint32_t i = range.firstUnused; i < range.end; ++i) {
            consider(index.positions[i], topLayer, host, best);
            // Positions ascend, so nothing later in the cell beats an exact match.
            if (best.found && best.distance == 0) return;
        }
    };
    // The context's own cell first: an exact match there ends the search, since only an
    // instance at the very same translation could equal it.
    scan(home);
    const bool exact = best.found && best.distance == 0 && index.unplaced.empty();
    if (!exact) {
        // An instance across an edge is at least the context's distance to that edge away, so
        // once the own cell holds one nearer than the tolerance, only edges nearer than it
        // can hide a nearer (or an equal, earlier) instance.
        const float distance = best.found ? std::min(best.distance, candidateMatchTolerance) : candidateMatchTolerance;
        const auto [xLow, xHigh] = cellsWithinReach(host[12], home[0], distance);
        const auto [yLow, yHigh] = cellsWithinReach(host[13], home[1], distance);
        const auto [zLow, zHigh] = cellsWithinReach(host[14], home[2], distance);
        for (int64_t x = xLow; x <= xHigh; ++x) {
            for (int64_t y = yLow; y <= yHigh; ++y) {
                for (int64_t z = zLow; z <= zHigh; ++z) {
                    if (Cell{x, y, z} != home) scan({x, y, z});
                }
            }
        }
    }
    for (const uint32_t position : index.unplaced) consider(position, topLayer, host, best);
}

HierarchyCandidate* CandidateSet::match(AEGP_LayerH topLayer, AEGP_LayerH layer, const Matrix4& host) {
    const auto found = layers_.find(layer);
    if (found == layers_.end()) return nullptr;
    LayerInstances& instances = found->second;
    Best best;
    // A context without a cell of its own has no neighbours to search.
    const auto home = cellOf(host);
    if (instances.count <= instancesComparedInTurn || !home) {
        compareInTurn(instances, topLayer, host, best);
    } else {
        if (!instances.index) instances.index = makeIndex(instances);
        compareNearby(*instances.index, topLayer, *home, host, best);
    }
    if (!best.found || !(best.distance < candidateMatchTolerance)) return nullptr;
    candidates_[best.position].used = 1;
    return &candidates_[best.position];
}

}  // namespace qf
