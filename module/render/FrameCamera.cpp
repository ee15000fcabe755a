/*
 * Derives the main pass's camera values from the view matrix: the depth range the scene box spans,
 * the camera's world position and the view-projection.
 */
#include "render/FrameCamera.h"

#include <algorithm>
#include <cmath>

#include "render/ViewMatrices.h"

namespace qf {

DepthRange depthRange(const SceneBox& sceneBox, uint32_t drawnParts, const Matrix4& view) {
    DepthRange range;
    if (drawnParts == 0) return range;
    float smallest = 1e30f, largest = -1e30f;
    for (int c = 0; c < 8; ++c) {
        const float z = projectPoint(view, sceneBox.corner(c))[2];
        smallest = std::min(smallest, z);
        largest = std::max(largest, z);
    }
    // The near plane sits at half the nearest corner's depth, but at least 0.01. Corners at depths
    // 4 to 20 give near 2 and far 20.
    range.nearZ = std::max(0.5f * smallest, 0.01f);
    range.farZ = std::max(0.0f, largest);
    return range;
}

std::array<float, 4> cameraPosition(const Matrix4& view) {
    const Matrix4 cameraToWorld = invertTransform(view);
    // A w near zero counts as 1, so the division stays finite.
    const float w = std::fabs(cameraToWorld[15]) <= 1e-8f ? 1.0f : cameraToWorld[15];
    return {cameraToWorld[12] / w, cameraToWorld[13] / w, cameraToWorld[14] / w, 1.0f};
}

Matrix4 frameViewProjection(const RenderFrame& frame, const DepthRange& range) {
    const float sx = 2.0f * frame.zoom / (frame.compWidth * frame.pixelAspect);
    const float sy = -2.0f * frame.zoom / frame.compHeight;
    // Room behind the farthest geometry, and never a far plane on the near one.
    const float farZ = std::max(1.5f * range.farZ + 1.0f, range.nearZ + 1.0f);
    return frame.view * perspective(sx, sy, range.nearZ, farZ);
}

}  // namespace qf
