/*
 * Gathers what cloneColor needs from the host and caches it for one frame. evaluateClone finds the
 * clone's parent generator and builds its GeneratorInput through generatorAt. generatorAt reads
 * controls through controlsAt and follows the numbered effector and field layer controls to
 * modifiers and zones. Controls, generator inputs and finished colours are each keyed by layer and
 * time rounded to microseconds, so a generator shared by many clones is read once per time.
 * applyCloneChain folds the colours of an instance's enclosing clones into a model part.
 */
#include "scene/CloneColorEvaluator.h"

#include "host/AEError.h"
#include "host/ModuleGlobals.h"
#include "host/ObjectData.h"
#include "hostapi/stream_suite.h"
#include "host/HostMatrix.h"
#include "host/LayerStreamValue.h"
#include "scene/CloneColorControls.h"
#include "scene/CloneRecordFields.h"
#include "scene/Hierarchy.h"
#include "scene/TimeKeys.h"

namespace qf {

// The layer suite is acquired once here and used by every host call below.
CloneColorEvaluator::CloneColorEvaluator(Hierarchy& records) : records_(records), layers_(basicSuite) {}

ColorTransform CloneColorEvaluator::evaluateClone(const LayerTimeRecord& clone) {
    // Times that round to the same microsecond share one memo entry.
    const LayerTimeKey key{clone.layer, roundedMicroseconds(clone.time)};
    if (const auto memo = colorMemo_.find(key); memo != colorMemo_.end()) return memo->second;
    AEGP_LayerH generator = nullptr;
    throwIfAeError(layers_->AEGP_GetLayerParent(clone.layer, &generator));
    // This result is not memoised, so each call for such a clone asks for its parent again.
    if (generator == nullptr || recordValue(records_.objectData(generator), "role") != "generator") return {};

    const ObjectData& record = records_.objectData(clone.layer);
    // The reference stays valid: std::map never invalidates references when later entries are
    // inserted.
    const GeneratorInput& input = generatorAt(generator, clone.time);
    ClonePlacement placement;
    placement.slot = slotFromText(recordValue(record, "slot"));
    // Only the base-positions layout reads a clone's base.
    if (input.settings.layout == CloneLayout::basePositions) {
        placement.base = basePositionFromText(recordValue(record, "base"));
        // Without a source layer, the record's "base" is what places the clone.
        if (clone.source != nullptr) placement.chosenSource = chosenSourceAnchor(clone);
    }
    return colorMemo_.emplace(key, cloneColor(input, placement)).first->second;
}

const CloneColorEvaluator::ControlEntry& CloneColorEvaluator::controlsAt(AEGP_LayerH layer, const A_Time& compTime) {
    const LayerTimeKey key{layer, roundedMicroseconds(compTime)};
    if (const auto found = controlsCache_.find(key); found != controlsCache_.end()) return found->second;
    // Controls are read at the layer's own time, while the cache stays keyed by composition time.
    A_Time layerTime{0, 1};
    throwIfAeError(layers_->AEGP_ConvertCompToLayerTime(layer, &compTime, &layerTime));
    ControlEntry entry;
    // Also fills layerRefs with the layer IDs that this layer's layer controls name, for
    // layerFromControl.
    entry.controls = readLayerControls(layer, &layerTime, &entry.layerRefs);
    // Layer IDs are only meaningful within a composition, so the layer's own comp is kept to
    // resolve them.
    throwIfAeError(layers_->AEGP_GetLayerParentComp(layer, &entry.comp));
    return controlsCache_.emplace(key, std::move(entry)).first->second;
}

AEGP_LayerH CloneColorEvaluator::layerFromControl(const ControlEntry& entry, const std::string& name) {
    const auto ref = entry.layerRefs.find(name);
    // An ID of 0 means the control names no layer.
    if (ref == entry.layerRefs.end() || ref->second == 0) return nullptr;
    AEGP_LayerH layer = nullptr;
    throwIfAeError(layers_->AEGP_GetLayerFromLayerID(entry.comp, ref->second, &layer));
    return layer;
}

const GeneratorInput& CloneColorEvaluator::generatorAt(AEGP_LayerH generator, const A_Time& compTime) {
    const LayerTimeKey key{generator, roundedMicroseconds(compTime)};
    if (const auto found = generatorCache_.find(key); found != generatorCache_.end()) return found->second;
    const ControlEntry& controls = controlsAt(generator, compTime);
    GeneratorInput input;
    input.settings = generatorSettingsFrom(controls.controls);
    input.toWorld = layerToWorld(generator, compTime);
    // One entry per control from 1 to modifierCount, so modifier n sits at index n - 1 even when
    // some are absent.
    for (int n = 1; n <= input.settings.modifierCount; ++n) {
        const AEGP_LayerH modifier = layerFromControl(controls, "QF Effector " + std::to_string(n));
        // Modifier inputs are not cached; a modifier shared by two generators is rebuilt, though
        // its controls come from the controlsAt cache.
        input.modifiers.push_back(modifier == nullptr ? std::nullopt : std::optional(modifierAt(modifier, compTime)));
    }
    return generatorCache_.emplace(key, std::move(input)).first->second;
}

ModifierInput CloneColorEvaluator::modifierAt(AEGP_LayerH modifier, const A_Time& compTime) {
    const ControlEntry& controls = controlsAt(modifier, compTime);
    ModifierInput input;
    input.settings = modifierSettingsFrom(controls.controls);
    // A disabled modifier's zones are never looked at.
    if (!input.settings.enabled) return input;
    for (int n = 1; n <= input.settings.zoneCount; ++n) {
        const AEGP_LayerH zone = layerFromControl(controls, "QF Field " + std::to_string(n));
        if (zone == nullptr) {
            // An empty entry keeps zone n at index n - 1.
            input.zones.emplace_back();
            continue;
        }
        ZoneInput zoneInput{zoneSettingsFrom(controlsAt(zone, compTime).controls), std::nullopt};
        // A disabled zone skips the matrix call, and its worldToZone stays empty.
        if (zoneInput.settings.enabled) zoneInput.worldToZone = usableInverse(layerToWorld(zone, compTime));
        input.zones.emplace_back(std::move(zoneInput));
    }
    return input;
}

Matrix4 CloneColorEvaluator::layerToWorld(AEGP_LayerH layer, const A_Time& compTime) {
    A_Matrix4 toWorld{};
    throwIfAeError(layers_->AEGP_GetLayerToWorldXform(layer, &compTime, &toWorld));
    return matrixFromHost(toWorld);
}

SourceAnchor CloneColorEvaluator::chosenSourceAnchor(const LayerTimeRecord& clone) {
    // The stream suite is acquired for each call, only on the base-positions path.
    const SuiteHolder<AEGP_StreamSuite11> streams(basicSuite);
    const auto anchorOf = [&](AEGP_LayerH layer, const A_Time& compTime) {
        // The anchor point is read at the given time, so the source uses its own time and the
        // clone uses its own.
        const AEGP_ThreeDVal a = layerStreamValue(*streams.get(), layer, AEGP_LayerStream_ANCHORPOINT, compTime).three_d;
        return Vec3{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z)};
    };
    SourceAnchor anchor;
    anchor.sourceAnchor = anchorOf(clone.source, clone.sourceTime);
    anchor.sourceToWorld = layerToWorld(clone.source, clone.sourceTime);
    anchor.cloneAnchor = anchorOf(clone.layer, clone.time);
    return anchor;
}

void applyCloneChain(CloneColorEvaluator& evaluator, ModelPart& part, const HierarchyCandidate* candidate) {
    if (candidate == nullptr) return;
    // Walked from the chain's last entry to its first. Each step maps x * color + bias to (x *
    // color + bias) * mul + add. Example: color 1 and bias 0 with mul 0.5 and add 0.2 gives color
    // 0.5 and bias 0.2; a further mul 2 and add 0 gives color 1 and bias 0.4.
    for (auto clone = candidate->cloneChain.rbegin(); clone != candidate->cloneChain.rend(); ++clone) {
        const ColorTransform change = evaluator.evaluateClone(*clone);
        for (int c = 0; c < 3; ++c) {
            part.color[c] *= change.mul[c];
            part.bias[c] = part.bias[c] * change.mul[c] + change.add[c];
        }
    }
}

}  // namespace qf
