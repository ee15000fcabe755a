#pragma once
// The layer instances a render call draws, as the host hands them to the renderer in its
// layer contexts: the composition's layers from the bottom up, with every collapsed
// precomposition layer (without effects) replaced by the instances inside it, and none for
// lights, cameras, null layers and guide layers. A precomposition layer that is not
// collapsed, or has effects, is one instance drawn flat.
#include <vector>

#include "simulator/project/LoadedProject.h"
#include "simulator/project/Matrix.h"

namespace sim {

struct LayerInstance {
    std::vector<const Layer*> path;  // the top-level layer first, the instance's layer last

    const Layer& layer() const { return *path.back(); }
    const Layer& topLayer() const { return *path.front(); }
};

std::vector<LayerInstance> layerInstances(const LoadedProject& project, const Composition& comp);

// One instance at a time of the rendered composition. Each level's time is the enclosing
// precomposition layer's content time (time remapping included).
struct InstanceState {
    Matrix world;         // the instance's layer to the rendered composition's world
    double opacity;       // 0 to 1, every level's opacity multiplied
    bool active;          // every level is active at its time
    double layerSeconds;  // the instance's layer time (its start and stretch only)
    double compSeconds;   // the time of the composition the instance's layer stands in
};

InstanceState evaluateInstance(const LoadedProject& project, const LayerInstance& instance,
                               double compSeconds);

// Whether the host expands a layer into the layers of its source composition.
bool expandsIntoSource(const LoadedProject& project, const Layer& layer);
// Whether the host draws a layer at all (not a light, camera, null or guide layer).
bool isDrawnLayer(const Layer& layer);

}  // namespace sim
