#include "scene/Hierarchy.h"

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

void writeElements(std::ostream& out, const Matrix4& matrix) {
    for (const float value : matrix.m) out << value << ",";
}

// Takes the clones a walk added back off the chain when the walk leaves the layer, so that
// one chain serves every layer of the index without a copy per layer.
class ChainMark {
public:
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
    A_long count = 0;
    throwIfAeError(layers_->AEGP_GetCompNumLayers(comp, &count));
    std::vector<LayerTimeRecord> chain;
    for (A_long index = count - 1; index >= 0; --index) {
        AEGP_LayerH layer = nullptr;
        throwIfAeError(layers_->AEGP_GetCompLayerByIndex(comp, index, &layer));
        walkLayer(layer, layer, time, Matrix4::identity(), 1, chain, 0);
    }
}

const ObjectData& Hierarchy::objectData(AEGP_LayerH layer) {
    auto found = objectDataCache_.find(layer);
    if (found == objectDataCache_.end()) found = objectDataCache_.emplace(layer, readObjectData(layer, &memory_)).first;
    return found->second;
}

void Hierarchy::collectGenerators(AEGP_CompH comp, const A_Time& time) {
    bool& visited = visitedComps_[{comp, roundedMicroseconds(time)}];
    if (visited) return;
    visited = true;
    A_long count = 0;
    throwIfAeError(layers_->AEGP_GetCompNumLayers(comp, &count));
    for (A_long index = 0; index < count; ++index) {
        AEGP_LayerH layer = nullptr;
        throwIfAeError(layers_->AEGP_GetCompLayerByIndex(comp, index, &layer));
        if (recordValue(objectData(layer), "role") == "generator") generators_.push_back({layer, time});
    }
}

A_Time Hierarchy::innerTime(AEGP_LayerH layer, AEGP_LayerFlags flags, const A_Time& time) const {
    A_Time inner{0, 1};
    throwIfAeError(layers_->AEGP_ConvertCompToLayerTime(layer, &time, &inner));
    if (flags & AEGP_LayerFlag_TIME_REMAPPING) {
        inner = timeFromSeconds(layerStreamValue(*streams_.get(), layer, AEGP_LayerStream_TIME_REMAP, time).one_d);
    }
    return inner;
}

void Hierarchy::walkLayer(AEGP_LayerH layer, AEGP_LayerH topLayer, const A_Time& time, const Matrix4& parentWorld,
                          uint8_t drawable, std::vector<LayerTimeRecord>& chain, int depth) {
    if (depth > maxNestingDepth) throw std::runtime_error(nestingMessage);
    AEGP_ObjectType type = AEGP_ObjectType_AV;
    throwIfAeError(layers_->AEGP_GetLayerObjectType(layer, &type));
    if (type == AEGP_ObjectType_LIGHT || type == AEGP_ObjectType_CAMERA) return;
    AEGP_LayerFlags flags = 0;
    throwIfAeError(layers_->AEGP_GetLayerFlags(layer, &flags));
    if (flags & (AEGP_LayerFlag_NULL_LAYER | AEGP_LayerFlag_GUIDE_LAYER)) return;
    // Inside a clone's precomposition, before the activity test: an inactive 2D layer is
    // still a source prepared wrongly.
    if (!(flags & AEGP_LayerFlag_LAYER_IS_3D) && !chain.empty()) throw std::runtime_error(flatArtworkMessage);
    A_Boolean active = 0;
    throwIfAeError(layers_->AEGP_IsVideoActive(layer, AEGP_LTimeMode_CompTime, &time, &active));
    if (!active) return;

    A_Matrix4 toWorld{};
    throwIfAeError(layers_->AEGP_GetLayerToWorldXform(layer, &time, &toWorld));
    const Matrix4 world = matrixFromHost(toWorld) * parentWorld;
    const ObjectData& record = objectData(layer);
    const ChainMark enclosing(chain);
    if (recordValue(record, "role") == "clone") chain.push_back({layer, time});
    candidates_.add({topLayer, layer, world, drawable, 0, {chain.begin(), chain.end(), &memory_}});

    AEGP_ItemH item = nullptr;
    throwIfAeError(layers_->AEGP_GetLayerSourceItem(layer, &item));
    if (item == nullptr) return;
    AEGP_ItemType itemType = AEGP_ItemType_NONE;
    throwIfAeError(items_->AEGP_GetItemType(item, &itemType));
    if (itemType != AEGP_ItemType_COMP || !(flags & AEGP_LayerFlag_COLLAPSE)) return;

    const A_Time inner = innerTime(layer, flags, time);
    AEGP_LayerH chosen = nullptr;
    const std::string& variant = recordValue(record, "variant");
    if (!variant.empty()) {
        chosen = resolveSource(layer, item, record, variant, inner, time);
        if (!chain.empty() && chain.back().layer == layer) {
            chain.back().source = chosen;
            chain.back().sourceTime = inner;
        }
    }
    AEGP_CompH nested = nullptr;
    throwIfAeError(comps_->AEGP_GetCompFromItem(item, &nested));
    if (drawable) collectGenerators(nested, inner);

    A_long count = 0;
    throwIfAeError(layers_->AEGP_GetCompNumLayers(nested, &count));
    for (A_long index = count - 1; index >= 0; --index) {
        AEGP_LayerH child = nullptr;
        throwIfAeError(layers_->AEGP_GetCompLayerByIndex(nested, index, &child));
        const uint8_t childDrawable = drawable && (chosen == nullptr || child == chosen) ? 1 : 0;
        walkLayer(child, topLayer, inner, world, childDrawable, chain, depth + 1);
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
