// The scale at which layer artwork is captured: the destination pixels it covers, within
// the limits per layer pixel, per side and in all.
#include <gtest/gtest.h>

#include <limits>

#include "render/ArtworkTextureScale.h"

namespace {

using qf::ArtworkView;

// A layer facing the default camera of a 1000-wide composition, `depth` ahead of it.
ArtworkView facing(double width, double height, double depth, double zoom = 1000) {
    ArtworkView view;
    view.layerToCamera[12] = static_cast<float>(-width / 2);
    view.layerToCamera[13] = static_cast<float>(-height / 2);
    view.layerToCamera[14] = static_cast<float>(depth);
    view.layerWidth = width;
    view.layerHeight = height;
    view.bounds = {0, 0, static_cast<A_short>(width), static_cast<A_short>(height)};
    view.frameWidth = 1000;
    view.zoom = zoom;
    view.compWidth = 1000;
    return view;
}

TEST(ArtworkTextureScale, TheTable) {
    struct Case {
        const char* what;
        ArtworkView view;
        double x, y;
        bool budget;
    };
    ArtworkView stretched = facing(100, 100, 1000);
    stretched.layerToCamera[5] = 3;  // its y axis three times as long on screen
    ArtworkView halfFrame = facing(100, 100, 1000);
    halfFrame.frameWidth = 500;  // a half-resolution destination
    ArtworkView wide = facing(20000, 10, 1000);
    wide.bounds = {0, 0, 20000, 10};
    const Case cases[] = {
        {"at the image plane, one texel per pixel", facing(100, 100, 1000), 1, 1, false},
        {"twice as near, twice the texels", facing(100, 100, 500), 2, 2, false},
        {"a stretched axis gets its own scale", stretched, 1, 3, false},
        {"half the destination, half the texels", halfFrame, 0.5, 0.5, false},
        {"far away: never below 1/8", facing(100, 100, 1e6), 0.125, 0.125, false},
        {"behind the camera counts as 0.1 ahead: 64 at most", facing(10, 10, -50), 64, 64, false},
        {"16384 texels a side at most", wide, 16384.0 / 20000, 1, false},
        {"past 16,777,216 texels both are cut alike", facing(5000, 5000, 1000), 0.8192, 0.8192, true},
    };
    for (const Case& c : cases) {
        const qf::ArtworkTextureScale scale = qf::artworkTextureScale(c.view);
        EXPECT_NEAR(scale.x, c.x, 1e-6) << c.what;
        EXPECT_NEAR(scale.y, c.y, 1e-6) << c.what;
        EXPECT_EQ(scale.budgetReached, c.budget) << c.what;
    }
}

TEST(ArtworkTextureScale, AViewWithoutANumberCapturesAtTheSmallestScale) {
    ArtworkView noWidth = facing(10, 10, 1000);
    noWidth.compWidth = 0;  // infinitely many pixels per unit
    EXPECT_EQ(qf::artworkTextureScale(noWidth).x, 64);
    ArtworkView broken = facing(100, 100, 1000);
    broken.layerToCamera[0] = std::numeric_limits<float>::quiet_NaN();
    broken.layerToCamera[14] = std::numeric_limits<float>::quiet_NaN();
    const qf::ArtworkTextureScale scale = qf::artworkTextureScale(broken);
    EXPECT_EQ(scale.x, 0.125);
    EXPECT_EQ(scale.y, 0.125);
}

}  // namespace
