#pragma once
// How the host evaluates one layer at a time of its composition: its own time, whether it
// shows, and its transform.
#include "simulator/project/LoadedProject.h"
#include "simulator/project/Matrix.h"

namespace sim {

// The layer's own time: (comp time - start time) / stretch.
double layerSeconds(const Layer& layer, double compSeconds);
double compSeconds(const Layer& layer, double layerSeconds);
// The time of the layer's source that shows: the time-remap value when time remapping is
// on, else the layer's own time.
double contentSeconds(const Layer& layer, double compSeconds);
// Switched on and within its in and out points: in <= t < out.
bool videoActive(const Layer& layer, double compSeconds);

// Layer space to the layer's parent space: the anchor point to the origin, scale, rotation
// (x, y, z, then orientation; a 2D layer turns about z only) and position.
Matrix localTransform(const Layer& layer, double compSeconds);
// Layer space to its composition's world space: the local transform, then each parent's.
Matrix layerToWorld(const LoadedProject& project, const Layer& layer, double compSeconds);

}  // namespace sim
