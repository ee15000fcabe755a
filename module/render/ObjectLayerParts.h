#pragma once
// The parts an "object" layer draws: a built-in shape or an imported model, sized to the
// layer and given the material of its "QF " controls.
#include <vector>

#include "assets/ModelPart.h"
#include "host/LayerControls.h"
#include "host/ObjectData.h"
#include "render/FrameAssets.h"

namespace qf {

struct ObjectLayer {
    const ObjectData& record;    // "mesh", "asset", "texture"
    const ControlMap& controls;  // at the layer's own time
    double width = 100;          // the layer's size in pixels
    double height = 100;
    double opacity = 1;
    Matrix4 toWorld;
};

// Appends the object's parts, placed in world space, to `parts`. A shape spans the layer's
// width and height and, except a plane, as much depth as width, centred on the layer's
// centre. Throws std::runtime_error when the model or texture file can't be used or the
// shape is unknown. Model and texture files are read through the frame's `assets`.
void appendObjectLayerParts(const ObjectLayer& object, FrameAssets& assets, std::vector<ModelPart>& parts);

// The colour of an object: "QF Tint", else "QF Base Color", else the default blue.
std::array<float, 4> objectColor(const ControlMap& controls);

// "QF Metallic" and "QF Roughness" in percent, where they are given and not negative.
void applyObjectMaterial(const ControlMap& controls, ModelPart& part);

}  // namespace qf
