#pragma once
#include <array>
#include <cstdint>

#include "math/Matrix4.h"
#include "render/RenderFrame.h"
#include "render/SceneBox.h"

namespace qf {

// View-space depths the main pass's projection is fitted to.
struct DepthRange {
    float nearZ = 0.1f;
    float farZ = 0.0f;
};

// The depth range around the drawn geometry; (0.1, 0) when nothing is drawn.
DepthRange depthRange(const SceneBox& sceneBox, uint32_t drawnParts, const Matrix4& view);

// The camera's world position, w 1. Throws "Non-invertible transform" for a singular view.
std::array<float, 4> cameraPosition(const Matrix4& view);

// World to clip space of the main pass: the view, then the camera's perspective by zoom,
// composition size and pixel aspect, its far plane beyond the drawn geometry.
Matrix4 frameViewProjection(const RenderFrame& frame, const DepthRange& range);

}  // namespace qf
