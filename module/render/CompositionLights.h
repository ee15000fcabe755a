#pragma once
#include "hostapi/project_handles.h"
#include "hostapi/time.h"
#include "render/RenderFrame.h"

namespace qf {

// Sets the frame's lights and ambient light from the active light layers of the composition
// itself (not of its precompositions), in layer order. Without an active light the frame
// keeps its default ambient light and no lights, for the frame pass's own default light;
// with ambient lights only, it gets one fill light of intensity 0 so that the ambient light
// alone lights it. Throws std::runtime_error for an active environment light, AEError for a
// failing host call.
void readCompositionLights(AEGP_CompH comp, const A_Time& time, RenderFrame& frame);

// The ambient-only frame's fill light.
FrameLight ambientFillLight();

// Position and direction of a light from its layer-to-world matrix: its origin, and the unit
// vector along its +z axis, (0, 0, -1) when that axis has no length.
void placeLight(const Matrix4& layerToWorld, FrameLight& light);

}  // namespace qf
