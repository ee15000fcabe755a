#pragma once
#include "hostapi/rect.h"
#include "math/Matrix4.h"

namespace qf {

// The scale at which a layer's artwork is captured, in texels per layer pixel along x and y.
struct ArtworkTextureScale {
    double x = 1;
    double y = 1;
    bool budgetReached = false;  // both were cut to keep the texture within its texel budget
};

// What the frame's camera sees of the layer.
struct ArtworkView {
    Matrix4 layerToCamera;  // the layer's world matrix times the view
    double layerWidth = 100;
    double layerHeight = 100;
    A_LegacyRect bounds{};  // the layer's content in layer pixels
    double frameWidth = 0;  // destination pixels
    double zoom = 0;
    double compWidth = 0;
};

// As many texels as destination pixels the layer covers at its centre's depth, but at least
// 1/8 and at most 64 per layer pixel and 16384 a side; beyond 16,777,216 texels in all both
// axes are cut by the same factor. A view that gives no number (a composition of width 0, a
// singular matrix) captures at the smallest scale.
ArtworkTextureScale artworkTextureScale(const ArtworkView& view);

}  // namespace qf
