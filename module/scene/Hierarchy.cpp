/*
 * Builds, in the constructor, an index of each active layer instance under a composition at a
 * time, skipping lights, cameras, nulls and guides. It recurses into collapsed precompositions,
 * carrying the composed world, a drawable flag and the enclosing clones. Host answers are asked
 * lazily and kept per layer and rounded microsecond, and layer lists, item compositions and
 * records are cached too. A precomposition shown by many clones so costs its host calls once.
 * Generators are gathered as compositions are entered, and afterwards matchCandidate and
 * describeMismatch query the candidates.
 */
#include "scene/Hierarchy.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "host/AEError.h"
#include "host/ModuleGlobals.h"
#include "host/HostMatrix.h"
#include "host/LayerStreamValue.h"
#include "scene/TimeKeys.h"

namespace qf {

namespace {

constexpr char nestingMessage[] = "Quillform nesting exceeds 32 levels";
constexpr char flatArtworkMessage[] =
    "A source contains 2D artwork. Assign the source again to prepare its 3D layers.";

// Writes each element of m in stored order, each followed by a comma, so the text ends with a
// comma.
void writeElements(std::ostream& out, const Matrix4& matrix) {
    for (const float value : matrix.m) out << value << ",";
}

// Takes the clones a walk added back off the chain when the walk leaves the layer, so that
// one chain serves every layer of the index without a copy per layer.
class ChainMark {
public:
    // Remembers the chain's length; the destructor cuts the chain back to it whether the walk
    // returns normally, returns early or unwinds from a throw.
    explicit ChainMark(std::vector<LayerTimeRecord>& chain) : chain_(chain), size_(chain.size()) {}
    ~ChainMark() { chain_.erase(chain_.begin() + static_cast<std::ptrdiff_t>(size_), chain_.end()); }
    ChainMark(const ChainMark&) = delete;
    ChainMark& operator=(const ChainMark&) = delete;

private:
    std::vector<LayerTimeRecord>& chain_;
    size_t size_;
};

}  // namespace

Hierarchy::Hierarchy(AEGP_CompH comp, const A_Time& time)
    : layers_(basicSuite), items_(basicSuite), comps_(basicSuite), streams_(basicSuite) {
    collectGenerators(comp, time);
    const std::vector<AEGP_LayerH>& layers = compLayers(comp);
    std::vector<LayerTimeRecord> chain;
    // Walks the list from its last index to its first. Each layer is its own top layer, with
    // identity parent world, drawable, depth 0 and the one shared chain, which each walk leaves
    // empty.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        walkLayer(*layer, *layer, time, Matrix4::identity(), 1, chain, 0);
    }
}

// Keyed by the layer alone, so one record serves every time the layer is visited at, and the
// reference stays valid for the index's life.
const ObjectData& Hierarchy::objectData(AEGP_LayerH layer) {
    auto found = objectDataCache_.find(layer);
    if (found == objectDataCache_.end()) found = objectDataCache_.emplace(layer, records_.read(layer)).first;
    return *found->second;
}

void Hierarchy::collectGenerators(AEGP_CompH comp, const A_Time& time) {
    // operator[] inserts false on first sight. A precomposition entered by many clones at the same
    // rounded microsecond is scanned once; entered at another time, it is scanned again.
    bool& visited = visitedComps_[{comp, roundedMicroseconds(time)}];
    if (visited) return;
    visited = true;
    for (AEGP_LayerH layer : compLayers(comp)) {
        if (recordValue(objectData(layer), "role") == "generator") generators_.push_back({layer, time});
    }
}

// Handles come in the host's index order, and a negative count gives an empty list. walkLayer
// holds the returned reference across recursive calls that insert other compositions;
// unordered_map keeps element references through rehashing.
const std::vector<AEGP_LayerH>& Hierarchy::compLayers(AEGP_CompH comp) {
    if (const auto found = compLayers_.find(comp); found != compLayers_.end()) return found->second;
    A_long count = 0;
    throwIfAeError(layers_->AEGP_GetCompNumLayers(comp, &count));
    std::vector<AEGP_LayerH> layers(static_cast<size_t>(std::max<A_long>(count, 0)));
    for (A_long index = 0; index < count; ++index) {
        throwIfAeError(layers_->AEGP_GetCompLayerByIndex(comp, index, &layers[static_cast<size_t>(index)]));
    }
    return compLayers_.emplace(comp, std::move(layers)).first->second;
}

AEGP_CompH Hierarchy::compOfItem(AEGP_ItemH item) {
    if (const auto found = itemComps_.find(item); found != itemComps_.end()) return found->second;
    AEGP_CompH comp = nullptr;
    throwIfAeError(comps_->AEGP_GetCompFromItem(item, &comp));
    return itemComps_.emplace(item, comp).first->second;
}

LayerAtTime& Hierarchy::layerAt(AEGP_LayerH layer, const A_Time& time) {
    const auto [found, isNew] = layerTimes_.try_emplace({layer, roundedMicroseconds(time)});
    LayerAtTime& facts = found->second;
    if (!isNew) return facts;
    // A failure here fails the whole index, half-filled entry and all.
    throwIfAeError(layers_->AEGP_GetLayerObjectType(layer, &facts.type));
    if (facts.type != AEGP_ObjectType_LIGHT && facts.type != AEGP_ObjectType_CAMERA) {
        throwIfAeError(layers_->AEGP_GetLayerFlags(layer, &facts.flags));
    }
    return facts;
}

bool Hierarchy::isActive(AEGP_LayerH layer, const A_Time& time, LayerAtTime& facts) {
    // An empty optional means not yet asked, so the host is called at most once per layer and
    // time.
    if (!facts.active) {
        A_Boolean active = 0;
        throwIfAeError(layers_->AEGP_IsVideoActive(layer, AEGP_LTimeMode_CompTime, &time, &active));
        facts.active = active != 0;
    }
    return *facts.active;
}

const Matrix4& Hierarchy::ownWorld(AEGP_LayerH layer, const A_Time& time, LayerAtTime& facts) {
    if (!facts.toWorld) {
        A_Matrix4 toWorld{};
        throwIfAeError(layers_->AEGP_GetLayerToWorldXform(layer, &time, &toWorld));
        facts.toWorld = matrixFromHost(toWorld);
    }
    return *facts.toWorld;
}

AEGP_ItemH Hierarchy::collapsedItem(AEGP_LayerH layer, LayerAtTime& facts) {
    if (!facts.collapsed) {
        AEGP_ItemH item = nullptr;
        throwIfAeError(layers_->AEGP_GetLayerSourceItem(layer, &item));
        AEGP_ItemType itemType = AEGP_ItemType_NONE;
        if (item != nullptr) throwIfAeError(items_->AEGP_GetItemType(item, &itemType));
        // Only a comp source with the collapse flag is entered; any other layer is a leaf. A
        // stored null records that answer, so it is not asked again.
        const bool collapsed = itemType == AEGP_ItemType_COMP && (facts.flags & AEGP_LayerFlag_COLLAPSE);
        facts.collapsed = collapsed ? item : nullptr;
    }
    return *facts.collapsed;
}

const A_Time& Hierarchy::innerTime(AEGP_LayerH layer, const A_Time& time, LayerAtTime& facts) {
    if (!facts.innerTime) {
        A_Time inner{0, 1};
        throwIfAeError(layers_->AEGP_ConvertCompToLayerTime(layer, &time, &inner));
        // With time remapping, the remap stream's seconds at the outer time replace the converted
        // time: 2.5 gives {2500000, 1000000}.
        if (facts.flags & AEGP_LayerFlag_TIME_REMAPPING) {
            inner = timeFromSeconds(layerStreamValue(*streams_.get(), layer, AEGP_LayerStream_TIME_REMAP, time).one_d);
        }
        facts.innerTime = inner;
    }
    return *facts.innerTime;
}

void Hierarchy::walkLayer(AEGP_LayerH layer, AEGP_LayerH topLayer, const A_Time& time, const Matrix4& parentWorld,
                          uint8_t drawable, std::vector<LayerTimeRecord>& chain, int depth) {
    // Top layers are at depth 0, so a layer 32 levels down is still walked, and one 33 levels down
    // throws.
    if (depth > maxNestingDepth) throw std::runtime_error(nestingMessage);
    LayerAtTime& facts = layerAt(layer, time);
    if (facts.type == AEGP_ObjectType_LIGHT || facts.type == AEGP_ObjectType_CAMERA) return;
    if (facts.flags & (AEGP_LayerFlag_NULL_LAYER | AEGP_LayerFlag_GUIDE_LAYER)) return;
    // Inside a clone's precomposition, before the activity test: an inactive 2D layer is
    // still a source prepared wrongly.
    if (!(facts.flags & AEGP_LayerFlag_LAYER_IS_3D) && !chain.empty()) throw std::runtime_error(flatArtworkMessage);
    if (!isActive(layer, time, facts)) return;

    const Matrix4 world = ownWorld(layer, time, facts) * parentWorld;
    const ObjectData& record = objectData(layer);
    // Set before the clone is pushed, so the push is undone on every return below.
    const ChainMark enclosing(chain);
    if (recordValue(record, "role") == "clone") chain.push_back({layer, time});
    candidates_.add({topLayer, layer, world, drawable, 0, {chain.begin(), chain.end(), &memory_}});

    const AEGP_ItemH item = collapsedItem(layer, facts);
    if (item == nullptr) return;
    const A_Time inner = innerTime(layer, time, facts);
    AEGP_LayerH chosen = nullptr;
    const std::string& variant = recordValue(record, "variant");
    if (!variant.empty()) {
        chosen = resolveSource(layer, item, record, variant, inner, time);
        // The back entry is this layer only when it was pushed as a clone above. Its own candidate
        // already copied the chain, so only the candidates below carry the source and inner time.
        if (!chain.empty() && chain.back().layer == layer) {
            chain.back().source = chosen;
            chain.back().sourceTime = inner;
        }
    }
    const AEGP_CompH nested = compOfItem(item);
    if (drawable) collectGenerators(nested, inner);

    const std::vector<AEGP_LayerH>& children = compLayers(nested);
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        // A child stays drawable only if this layer is and it is the chosen source or none was
        // chosen. For a carrier of A, B and C with B chosen, all three are walked, but only B's
        // subtree gets 1, and 0 persists downward.
        const uint8_t childDrawable = drawable && (chosen == nullptr || *child == chosen) ? 1 : 0;
        walkLayer(*child, topLayer, inner, world, childDrawable, chain, depth + 1);
    }
}

const HierarchyCandidate* Hierarchy::matchCandidate(AEGP_LayerH topLayer, AEGP_LayerH layer, const Matrix4& world) {
    return candidates_.match(topLayer, layer, world);
}

AEGP_LayerIDVal Hierarchy::layerIdOf(AEGP_LayerH layer) const {
    AEGP_LayerIDVal id = 0;
    throwIfAeError(layers_->AEGP_GetLayerID(layer, &id));
    return id;
}

// used is cast to int so the stream prints a number rather than a character.
std::string Hierarchy::describeMismatch(AEGP_LayerH topLayer, AEGP_LayerH layer, const Matrix4& world) {
    std::ostringstream out;
    out << " top=" << layerIdOf(topLayer) << " leaf=" << layerIdOf(layer) << " actual=";
    writeElements(out, world);
    const std::vector<const HierarchyCandidate*> instances = candidates_.instancesOf(layer);
    if (instances.empty()) out << " no leaf paths";
    for (const HierarchyCandidate* candidate : instances) {
        out << " candidate top=" << layerIdOf(candidate->topLayer) << " used=" << static_cast<int>(candidate->used)
            << " world=";
        writeElements(out, candidate->world);
    }
    return out.str();
}

}  // namespace qf
