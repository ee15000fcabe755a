/*
 * Tests the frame camera math: where the default camera sits, how the depth range is fitted to the
 * scene box, and that the view-projection maps the composition's corners and that range into clip
 * space.
 */
#include <gtest/gtest.h>

#include "FrameScene.h"
#include "render/FrameCamera.h"

namespace {

// Transforms a world point and divides by w, so x and y run from -1 to 1 across the frame and z
// from 0 to 1 between the near and far planes.
std::array<float, 3> ndc(const qf::Matrix4& viewProjection, qf::Vec3 world) {
    const auto q = qf::transformPoint(viewProjection, world);
    return {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
}

TEST(FrameCamera, DefaultCameraFramesTheCompositionAndFitsDepthToTheScene) {
    qf::RenderFrame f = scene::frame(64, 32, 200);
    // The default camera sits over the composition's centre, (64 / 2, 32 / 2), at the given
    // distance in front, z = -200.
    EXPECT_EQ(qf::cameraPosition(f.view), (std::array<float, 4>{32, 16, -200, 1}));

    qf::SceneBox box;
    box.include({0, 0, -10});
    box.include({64, 32, 30});  // view depths 190 to 230
    // Near is half the nearest view depth, 190 / 2 = 95; far is the farthest, 230.
    const qf::DepthRange range = qf::depthRange(box, 1, f.view);
    EXPECT_FLOAT_EQ(range.nearZ, 95);
    EXPECT_FLOAT_EQ(range.farZ, 230);

    const qf::Matrix4 vp = qf::frameViewProjection(f, range);
    const auto topLeft = ndc(vp, {0, 0, 0}), bottomRight = ndc(vp, {64, 32, 0});
    EXPECT_FLOAT_EQ(topLeft[0], -1);
    EXPECT_FLOAT_EQ(topLeft[1], 1);
    EXPECT_FLOAT_EQ(bottomRight[0], 1);
    EXPECT_FLOAT_EQ(bottomRight[1], -1);
    EXPECT_NEAR(ndc(vp, {32, 16, 95 - 200})[2], 0, 1e-6);
    // Depth 1 lies at 1.5 * 230 + 1 = 346 view units.
    EXPECT_NEAR(ndc(vp, {32, 16, 1.5f * 230 + 1 - 200})[2], 1, 1e-6);  // far plane beyond the scene

    f.pixelAspect = 2;
    // With a pixel aspect of 2, the right edge, 32 units from the centre, lands at x 0.5 instead
    // of 1.
    EXPECT_FLOAT_EQ(ndc(qf::frameViewProjection(f, range), {64, 16, 0})[0], 0.5f);
}

TEST(FrameCamera, DepthRangeEdges) {
    const qf::RenderFrame f = scene::frame(64, 32, 200);
    qf::SceneBox behind;
    behind.include({0, 0, -400});
    behind.include({1, 1, -300});
    qf::SceneBox around = behind;
    around.include({1, 1, 100});
    struct Case {
        qf::SceneBox box;
        uint32_t drawnParts;
        float nearZ, farZ;
    };
    // An empty box gives 0.1 and 0; a box reaching behind the camera drops near to 0.01, and far
    // is 0 when nothing lies in front of it.
    for (const Case& c : {Case{qf::SceneBox{}, 0, 0.1f, 0}, Case{around, 2, 0.01f, 300}, Case{behind, 1, 0.01f, 0}}) {
        const qf::DepthRange range = qf::depthRange(c.box, c.drawnParts, f.view);
        EXPECT_FLOAT_EQ(range.nearZ, c.nearZ);
        EXPECT_FLOAT_EQ(range.farZ, c.farZ);
    }
    EXPECT_THROW(qf::cameraPosition(qf::Matrix4{{}}), std::runtime_error);
}

}  // namespace
