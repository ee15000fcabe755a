// The Hierarchy's choice of what a clone's precomposition shows.
#include <stdexcept>

#include "host/AEError.h"
#include "scene/CloneRecordFields.h"
#include "scene/ControlConversions.h"
#include "scene/Hierarchy.h"
#include "scene/NumberedLayerRefs.h"
#include "scene/SourcePick.h"
#include "scene/TimeKeys.h"

namespace qf {

namespace {

constexpr char noSurvivingSourcesMessage[] =
    "The source variant registry has no surviving layers. Reassign its source.";
constexpr char deletedVariantMessage[] = "A source variant was deleted. Reassign its source in Quillform.";

}  // namespace

// Chooses the layer a clone shows. A clone with no parent, or marked "unique" or "override", uses
// its fixed variant. Otherwise it takes a pick from its generator's source list.
AEGP_LayerH Hierarchy::resolveSource(AEGP_LayerH clone, AEGP_ItemH carrier, const ObjectData& cloneRecord,
                                     const std::string& variant, const A_Time& innerTime, const A_Time& compTime) {
    AEGP_LayerH generator = nullptr;
    throwIfAeError(layers_->AEGP_GetLayerParent(clone, &generator));
    if (generator == nullptr || recordValue(cloneRecord, "unique") == "1" ||
        recordValue(cloneRecord, "override") == "1") {
        return resolveVariant(carrier, variant, innerTime);
    }
    const ObjectData& generatorRecord = objectData(generator);
    // Only a variant of the form "id:n" under a generator in "children" source mode takes a pick
    // from the list.
    const size_t colon = variant.find(':');
    if (colon == std::string::npos || recordValue(generatorRecord, "sourceMode") != "children") {
        return resolveVariant(carrier, variant, innerTime);
    }
    const std::vector<AEGP_LayerH>& sources = sourceList(carrier, variant.substr(0, colon), innerTime);
    // Throwing here means the picks below never index an empty list.
    if (sources.empty()) throw std::runtime_error(noSurvivingSourcesMessage);
    const int slot = slotFromText(recordValue(cloneRecord, "slot"));
    // Any selection other than "random" picks by slot order; random picks use the generator's "QF
    // Seed", which defaults to 1.
    if (recordValue(generatorRecord, "selection") != "random") return sources[sourceInOrder(slot, sources.size())];
    const float seed = controlValue(seedControls(generator, compTime), "QF Seed", 1);
    return sources[sourceAtRandom(seed, slot, sources.size())];
}

AEGP_LayerH Hierarchy::resolveVariant(AEGP_ItemH carrier, const std::string& variant, const A_Time& innerTime) {
    // The cache is keyed by carrier and variant only, so the first time's answer is reused at
    // every time.
    const auto cached = variantCache_.find({carrier, variant});
    if (cached != variantCache_.end()) return cached->second;
    AEGP_CompH comp = nullptr;
    throwIfAeError(comps_->AEGP_GetCompFromItem(carrier, &comp));
    A_long count = 0;
    throwIfAeError(layers_->AEGP_GetCompNumLayers(comp, &count));

    AEGP_LayerH result = nullptr;
    const size_t colon = variant.find(':');
    // With no colon, the variant is a sourceId matched against each layer's record, and the first
    // match wins.
    if (count > 0 && colon == std::string::npos) {
        for (A_long index = 0; index < count && result == nullptr; ++index) {
            AEGP_LayerH layer = nullptr;
            throwIfAeError(layers_->AEGP_GetCompLayerByIndex(comp, index, &layer));
            const ObjectData& record = objectData(layer);
            const auto sourceId = record.find("sourceId");
            if (sourceId != record.end() && sourceId->second == variant) result = layer;
        }
    } else if (count > 0) {
        // With a colon, the part before it names the registry, and the part after it names that
        // registry's "QF Source" control.
        if (AEGP_LayerH registry = findRegistry(comp, variant.substr(0, colon))) {
            LayerRefMap refs;
            readLayerControls(registry, &innerTime, &refs);
            const auto ref = refs.find("QF Source " + variant.substr(colon + 1));
            if (ref != refs.end() && ref->second != 0) {
                throwIfAeError(layers_->AEGP_GetLayerFromLayerID(comp, ref->second, &result));
            }
        }
    }
    // Failures throw before the cache is filled, so a failed lookup is tried again on the next
    // call.
    if (result == nullptr) throw std::runtime_error(deletedVariantMessage);
    variantCache_.emplace(std::make_pair(carrier, variant), result);
    return result;
}

AEGP_LayerH Hierarchy::findRegistry(AEGP_CompH carrier, const std::string& id) {
    A_long count = 0;
    throwIfAeError(layers_->AEGP_GetCompNumLayers(carrier, &count));
    for (A_long index = 0; index < count; ++index) {
        AEGP_LayerH layer = nullptr;
        throwIfAeError(layers_->AEGP_GetCompLayerByIndex(carrier, index, &layer));
        const ObjectData& record = objectData(layer);
        // Only layers whose role is "registry" are compared, and the first with a matching id is
        // returned.
        if (recordValue(record, "role") != "registry") continue;
        const auto registryId = record.find("id");
        if (registryId != record.end() && registryId->second == id) return layer;
    }
    return nullptr;
}

const std::vector<AEGP_LayerH>& Hierarchy::sourceList(AEGP_ItemH carrier, const std::string& sourceId,
                                                       const A_Time& innerTime) {
    const auto cached = sourceListCache_.find({carrier, sourceId});
    if (cached != sourceListCache_.end()) return cached->second;
    AEGP_CompH comp = nullptr;
    throwIfAeError(comps_->AEGP_GetCompFromItem(carrier, &comp));
    std::vector<AEGP_LayerH> sources;
    if (AEGP_LayerH registry = findRegistry(comp, sourceId)) {
        LayerRefMap refs;
        const ControlMap controls = readLayerControls(registry, &innerTime, &refs);
        // If "QF Order Count" is present, the "QF Order n" references are followed; otherwise "QF
        // Sources" counts the "QF Source n" references.
        const bool ordered = controls.count("QF Order Count") != 0;
        const int count = integerControl(controlValue(controls, ordered ? "QF Order Count" : "QF Sources", 1));
        for (const AEGP_LayerIDVal id : numberedLayerRefs(refs, ordered ? "QF Order " : "QF Source ", count)) {
            // References naming no layer are skipped, so the list can be shorter than the count.
            if (id == 0) continue;
            AEGP_LayerH layer = nullptr;
            throwIfAeError(layers_->AEGP_GetLayerFromLayerID(comp, id, &layer));
            if (layer != nullptr) sources.push_back(layer);
        }
    }
    // An empty list is cached too, so resolveSource keeps throwing for that registry without
    // reading it again.
    return sourceListCache_.emplace(std::make_pair(carrier, sourceId), std::move(sources)).first->second;
}

const ControlMap& Hierarchy::seedControls(AEGP_LayerH generator, const A_Time& compTime) {
    A_Time layerTime{0, 1};
    // Keyed by layer time truncated to microseconds, unlike the evaluator's composition time
    // rounded to microseconds.
    throwIfAeError(layers_->AEGP_ConvertCompToLayerTime(generator, &compTime, &layerTime));
    const auto key = std::make_pair(generator, truncatedMicroseconds(layerTime));
    auto found = seedControlsCache_.find(key);
    if (found == seedControlsCache_.end()) {
        // Only control values are needed here, so no layer references are collected.
        found = seedControlsCache_.emplace(key, readLayerControls(generator, &layerTime, nullptr)).first;
    }
    return found->second;
}

}  // namespace qf
