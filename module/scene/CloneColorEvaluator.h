#pragma once
// The colour change each clone gets from its generator's modifiers and zones, for one frame.
#include "assets/ModelPart.h"
#include "host/SuiteHolder.h"
#include "hostapi/layer_suite.h"
#include "scene/ColorTransform.h"
#include "scene/HierarchyCandidate.h"

namespace qf {

// One per frame, used on the render thread of that frame only.
class CloneColorEvaluator {
public:
    CloneColorEvaluator();

    // The colour change of one clone layer at its composition time. For now every clone
    // keeps its colour.
    ColorTransform evaluateClone(const LayerTimeRecord& clone);

private:
    SuiteHolder<AEGP_LayerSuite15> layers_;
};

// Composes the colour changes of every clone that encloses the instance, innermost first,
// into the part's colour and bias; alpha is left as it is. No candidate changes nothing.
void applyCloneChain(CloneColorEvaluator& evaluator, ModelPart& part, const HierarchyCandidate* candidate);

}  // namespace qf
