#include "scene/CloneColorEvaluator.h"

#include "host/ModuleGlobals.h"

namespace qf {

CloneColorEvaluator::CloneColorEvaluator() : layers_(basicSuite) {}

ColorTransform CloneColorEvaluator::evaluateClone(const LayerTimeRecord&) { return ColorTransform{}; }

void applyCloneChain(CloneColorEvaluator& evaluator, ModelPart& part, const HierarchyCandidate* candidate) {
    if (candidate == nullptr) return;
    for (auto clone = candidate->cloneChain.rbegin(); clone != candidate->cloneChain.rend(); ++clone) {
        const ColorTransform change = evaluator.evaluateClone(*clone);
        for (int c = 0; c < 3; ++c) {
            part.color[c] *= change.mul[c];
            part.bias[c] = part.bias[c] * change.mul[c] + change.add[c];
        }
    }
}

}  // namespace qf
