/*
 * Picks the capture scale for a layer's artwork from how large the layer's centre appears in the
 * frame. Each axis is clamped on its own, then both are shrunk by one factor to fit the texel
 * budget.
 */
#include "render/ArtworkTextureScale.h"

#include <algorithm>
#include <cmath>

namespace qf {

namespace {

constexpr double smallestScale = 0.125;
constexpr double largestScale = 64;
constexpr double largestSide = 16384;
constexpr double texelBudget = 16777216;

double axisLength(const Matrix4& m, int row) {
    const double x = m[4 * row], y = m[4 * row + 1], z = m[4 * row + 2];
    return std::sqrt(x * x + y * y + z * z);
}

// Written so that NaN takes the smallest scale.
double axisScale(double wanted, double boundsSide) {
    if (!(wanted >= smallestScale)) return smallestScale;
    return std::min({largestSide / boundsSide, largestScale, wanted});
}

}  // namespace

ArtworkTextureScale artworkTextureScale(const ArtworkView& view) {
    const Matrix4& m = view.layerToCamera;
    const std::array<float, 4> centre =
        transformPoint(m, {static_cast<float>(view.layerWidth * 0.5), static_cast<float>(view.layerHeight * 0.5), 0});
    // This is the centre's depth after the perspective divide. It is kept at 0.1 or more, so a
    // layer at or behind the camera neither divides by zero nor turns the scale negative.
    const double w = std::fabs(centre[3]) > 1e-8f ? centre[3] : 1.0f;
    const double depth = std::max(centre[2] / w, 0.1);
    const double pixelsPerUnit = view.frameWidth * (view.zoom / depth) / view.compWidth;
    const double boundsWidth = std::max(view.bounds.right - view.bounds.left, 1);
    const double boundsHeight = std::max(view.bounds.bottom - view.bounds.top, 1);

    ArtworkTextureScale scale;
    scale.x = axisScale(pixelsPerUnit * axisLength(m, 0), boundsWidth);
    scale.y = axisScale(pixelsPerUnit * axisLength(m, 1), boundsHeight);
    // For example, 8192 by 4096 texels is 33,554,432, so k is 0.5 and each axis shrinks by about
    // 0.707.
    const double k = texelBudget / (scale.x * boundsWidth * scale.y * boundsHeight);
    if (std::sqrt(k) < 1) {
        scale.x *= std::sqrt(k);
        scale.y *= std::sqrt(k);
        scale.budgetReached = true;
    }
    return scale;
}

}  // namespace qf
