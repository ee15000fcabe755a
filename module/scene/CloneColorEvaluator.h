#pragma once
// The colour change each clone gets from its generator's modifiers and zones, for one frame.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "assets/ModelPart.h"
#include "host/LayerControls.h"
#include "host/SuiteHolder.h"
#include "hostapi/layer_suite.h"
#include "scene/CloneColor.h"
#include "scene/ColorTransform.h"
#include "scene/HierarchyCandidate.h"
#include "scene/TimeKeys.h"

namespace qf {

class Hierarchy;

// One per frame, used on the render thread of that frame only. Every host call it makes
// throws AEError when it fails.
class CloneColorEvaluator {
public:
    // Layer records are read through the frame's index, which keeps each one for the frame.
    explicit CloneColorEvaluator(Hierarchy& records);

    // The colour change of one clone layer at its composition time, worked out once per
    // clone and time however many drawn instances it encloses. A clone whose parent is not
    // a generator keeps its colour.
    ColorTransform evaluateClone(const LayerTimeRecord& clone);

private:
    // A layer's controls at one composition time, and the composition its layer controls
    // name layers of.
    struct ControlEntry {
        ControlMap controls;
        LayerRefMap layerRefs;
        AEGP_CompH comp = nullptr;
    };

    const ControlEntry& controlsAt(AEGP_LayerH layer, const A_Time& compTime);
    // The layer a layer control names; null when the control is absent or names none.
    AEGP_LayerH layerFromControl(const ControlEntry& entry, const std::string& name);
    // What a generator and its modifiers and zones give every one of its clones at a time.
    const GeneratorInput& generatorAt(AEGP_LayerH generator, const A_Time& compTime);
    ModifierInput modifierAt(AEGP_LayerH modifier, const A_Time& compTime);
    Matrix4 layerToWorld(AEGP_LayerH layer, const A_Time& compTime);
    SourceAnchor chosenSourceAnchor(const LayerTimeRecord& clone);

    Hierarchy& records_;
    SuiteHolder<AEGP_LayerSuite15> layers_;
    std::map<LayerTimeKey, ControlEntry> controlsCache_;
    std::map<LayerTimeKey, GeneratorInput> generatorCache_;
    // One entry for every clone of the frame: hashed, as the index's tables are.
    std::unordered_map<LayerTimeKey, ColorTransform, LayerTimeKeyHash> colorMemo_;
};

// Composes the colour changes of every clone that encloses the instance, innermost first,
// into the part's colour and bias; alpha is left as it is. No candidate changes nothing.
void applyCloneChain(CloneColorEvaluator& evaluator, ModelPart& part, const HierarchyCandidate* candidate);

}  // namespace qf
