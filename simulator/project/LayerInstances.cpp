/*
 * Flattens a composition into the layer instances a render draws, then evaluates one instance at a
 * time. collect walks the layers in reverse and recurses into collapsed precompositions, sharing
 * one path stack; evaluateInstance walks that path from the top, carrying time, matrix and opacity
 * inward.
 */
#include "simulator/project/LayerInstances.h"

#include <algorithm>

#include "simulator/project/LayerEvaluation.h"

namespace sim {

namespace {

void collect(const LoadedProject& project, const Composition& comp, std::vector<const Layer*>& path,
             std::vector<LayerInstance>& out) {
    // Reverse order gives the bottom layer first. The path is pushed before recursing and popped
    // after, so each stored instance copies the path as it stands; recursion ends because a loaded
    // project refuses compositions that contain themselves.
    for (auto it = comp.layers.rbegin(); it != comp.layers.rend(); ++it) {
        const Layer& layer = *it;
        if (!isDrawnLayer(layer)) continue;
        path.push_back(&layer);
        if (expandsIntoSource(project, layer)) {
            collect(project, project.sourceOf(layer)->comp, path, out);
        } else {
            out.push_back({path});
        }
        path.pop_back();
    }
}

}  // namespace

bool isDrawnLayer(const Layer& layer) {
    return (layer.type == LayerType::AV || layer.type == LayerType::Text) && !layer.null &&
           !layer.guide;
}

bool expandsIntoSource(const LoadedProject& project, const Layer& layer) {
    const Item* source = project.sourceOf(layer);
    return source != nullptr && source->type == ItemType::Comp && layer.collapse &&
           layer.effects.empty();
}

std::vector<LayerInstance> layerInstances(const LoadedProject& project, const Composition& comp) {
    std::vector<LayerInstance> out;
    std::vector<const Layer*> path;
    collect(project, comp, path, out);
    return out;
}

InstanceState evaluateInstance(const LoadedProject& project, const LayerInstance& instance,
                               double t) {
    InstanceState state{Matrix::identity(), 1.0, true, 0, t};
    // From the top level inward: each level's world, opacity and activity at its own time.
    Matrix enclosing = Matrix::identity();
    for (size_t level = 0; level < instance.path.size(); ++level) {
        const Layer& layer = *instance.path[level];
        state.compSeconds = t;
        // The new level's matrix goes on the left, so the innermost layer acts first and the outer
        // levels follow.
        enclosing = layerToWorld(project, layer, t) * enclosing;
        // Opacity is in percent, clamped to 0..1 and multiplied across levels: 50 and 40 give 0.2.
        state.opacity *= std::clamp(layer.opacity.at(t)[0] / 100.0, 0.0, 1.0);
        state.active = state.active && videoActive(layer, t);
        // Time turns into content time only between levels, so after the loop t is the time of the
        // instance layer's own composition, e.g. render time 3 inside a layer starting at 1 with
        // stretch 1 and no remapping gives 2.
        if (level + 1 < instance.path.size()) t = contentSeconds(layer, t);
    }
    state.world = enclosing;
    state.layerSeconds = layerSeconds(instance.layer(), state.compSeconds);
    return state;
}

}  // namespace sim
