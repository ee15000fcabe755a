// Light constants and shadow matrices, without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "render/LightSetup.h"
#include "render/ViewMatrices.h"

namespace {

using qf::FrameLight;
using qf::operator*;
using qf::operator+;
using qf::operator-;
using qf::Vec3;

// Types in use: 0 is parallel, 1 spot and 2 point. Each light sits at (5, 5, -50) looking along
// +z.
FrameLight light(int type, bool castsShadows) {
    FrameLight l;
    l.type = type;
    l.castsShadows = castsShadows;
    l.position = {5, 5, -50};
    l.direction = {0, 0, 1};
    l.intensity = 3;
    l.shadowDarkness = 1;
    return l;
}

// SceneBox grows by each included point. A default SceneBox with nothing included is what 555
// passes as "nothing drawn".
qf::SceneBox box(Vec3 min, Vec3 max) {
    qf::SceneBox b;
    b.include(min);
    b.include(max);
    return b;
}

// Clip coordinates of a world point through a slice's matrix, divided by w.
std::array<float, 4> clip(const qf::Matrix4& m, Vec3 p) {
    // Also returns w itself as element 3, so callers can see whether the point lies behind the
    // slice.
    auto q = qf::transformPoint(m, p);
    return {q[0] / q[3], q[1] / q[3], q[2] / q[3], q[3]};
}

TEST(LightSetup, FrameWithoutLightsGetsTheDefaultParallelLight) {
    qf::ShaderState state;
    // The last argument sets countQuality[2]: 1 gives 512 here, while 2 gives 2048 at 560.
    const auto counts = qf::setupLights({}, box({-1, -1, -1}, {1, 1, 1}), 1, 1, state);
    EXPECT_EQ(counts.lights, 1u);
    EXPECT_EQ(counts.shadowFaces, 1u);
    const qf::ShaderLight& l = state.lights[0];
    EXPECT_EQ(l.positionType, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(l.directionCone[0], 0.4f);
    EXPECT_EQ(l.directionCone[2], 0.8f);
    // The default light's cone term is the cosine of 30 degrees, about 0.866.
    EXPECT_FLOAT_EQ(l.directionCone[3], std::cos(30.0f * 3.1415927f / 180.0f));
    EXPECT_EQ(l.colorIntensity, (std::array<float, 4>{1, 1, 1, 3}));
    EXPECT_EQ(l.options, (std::array<float, 4>{0, 1000, 0.2f, 1}));
    EXPECT_EQ(state.countQuality, (std::array<float, 4>{1, 1, 512, 0}));
}

TEST(LightSetup, NothingDrawnCreatesNoSliceAndFitsTheDefaultBox) {
    qf::ShaderState state;
    const std::vector<FrameLight> lights(3, light(2, true));  // 18 faces if anything were drawn
    // A part count of 0 means nothing is drawn. Three point lights would need 18 slices, yet none
    // is made and no face limit is raised.
    const auto counts = qf::setupLights(lights, qf::SceneBox{}, 0, 2, state);
    EXPECT_EQ(counts.shadowFaces, 0u);
    // An options[0] of -1 marks a light without a slice. Elsewhere it holds the light's first
    // slice index.
    for (int l = 0; l < 3; ++l) EXPECT_EQ(state.lights[l].options[0], -1);
    // Radius of the (100, 100, 100) half-size, over 2048 texels.
    EXPECT_FLOAT_EQ(state.lights[0].shadow[0], 2 * std::sqrt(30000.0f) / 2048);
    EXPECT_EQ(state.countQuality[2], 2048);
}

TEST(LightSetup, LimitsOnLightsAndShadowFaces) {
    // 2 point lights give 12 faces, 3 spots give 3 and 1 parallel gives 1: 16 in all, exactly the
    // limit.
    const std::vector<FrameLight> sixteenFaces = {light(2, true), light(2, true), light(1, true),
                                                  light(1, true), light(1, true), light(0, true)};
    struct Case {
        std::vector<FrameLight> lights;
        bool anyPartDrawn;
        const char* failure;  // null: accepted
    };
    auto plus = [](std::vector<FrameLight> lights, FrameLight extra, size_t copies = 1) {
        lights.insert(lights.end(), copies, extra);
        return lights;
    };
    const char* lightLimit = "Quillform supports up to eight non-ambient lights per composition";
    const char* faceLimit = "Shadow map limit exceeded: sixteen faces, with six per point light";
    const Case cases[] = {
        {std::vector<FrameLight>(8, light(1, false)), true, nullptr},
        {std::vector<FrameLight>(9, light(1, false)), true, lightLimit},
        {std::vector<FrameLight>(9, light(1, false)), false, lightLimit},
        {sixteenFaces, true, nullptr},
        {plus(sixteenFaces, light(1, true)), true, faceLimit},
        {plus(sixteenFaces, light(0, false), 2), true, nullptr},
        {std::vector<FrameLight>(3, light(2, true)), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lights.size() << " lights, drawn " << c.anyPartDrawn);
        try {
            qf::ShaderState state;
            qf::setupLights(c.lights, box({0, 0, 0}, {10, 10, 10}), c.anyPartDrawn ? 1 : 0, 1, state);
            EXPECT_EQ(c.failure, nullptr);
        } catch (const std::runtime_error& e) {
            ASSERT_NE(c.failure, nullptr) << e.what();
            EXPECT_STREQ(e.what(), c.failure);
        }
    }
    EXPECT_EQ(qf::checkLightLimits(sixteenFaces, true).shadowFaces, 16u);
}

TEST(LightSetup, ParallelSliceCoversTheBoundingSphere) {
    const qf::SceneBox scene = box({-30, 10, 0}, {10, 50, 20});  // centre (-10, 30, 10), r = 30
    // Includes a zero direction, which must still give a slice centred on the sphere.
    for (Vec3 direction : {Vec3{0, 0, 1}, Vec3{1, -2, 0.5f}, Vec3{0, -1, 0}, Vec3{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << direction[0] << "," << direction[1] << "," << direction[2]);
        FrameLight l = light(0, true);
        l.direction = direction;
        qf::ShaderState state;
        qf::setupLights({l}, scene, 1, 1, state);
        EXPECT_EQ(state.lights[0].options[0], 0);
        const qf::Matrix4& m = state.shadowMatrices[0];
        const auto centre = clip(m, {-10, 30, 10});
        EXPECT_NEAR(centre[0], 0, 1e-5);
        EXPECT_NEAR(centre[1], 0, 1e-5);
        EXPECT_NEAR(centre[2], 0.5, 1e-5);
        // Each offset has length about 30, the sphere's radius; the last is a diagonal, 17.3 *
        // sqrt(3), about 29.96.
        for (Vec3 offset : {Vec3{30, 0, 0}, Vec3{0, -30, 0}, Vec3{0, 0, 30}, Vec3{-17.3f, 17.3f, -17.3f}}) {
            const auto p = clip(m, Vec3{-10, 30, 10} + offset);
            for (int axis = 0; axis < 2; ++axis) EXPECT_LE(std::fabs(p[axis]), 1.0001f);
            // The centre maps to depth 0.5, and a radius of 30 maps to 1/4.2 of depth. The bounds
            // are 0.5 - 1/4.2 = 1.1/4.2 and 0.5 + 1/4.2 = 3.1/4.2.
            EXPECT_GE(p[2], 1.1f / 4.2f - 1e-5f);
            EXPECT_LE(p[2], 3.1f / 4.2f + 1e-5f);
        }
    }
}

TEST(LightSetup, PointLightFacesLookAlongTheSixAxes) {
    FrameLight l = light(2, true);
    l.position = {1, 2, 3};
    qf::ShaderState state;
    // The unshadowed parallel light comes first and takes no slice, so the point light's six faces
    // are slices 0 to 5.
    const auto counts = qf::setupLights({light(0, false), l}, box({-5, -5, -5}, {5, 5, 5}), 1, 1, state);
    EXPECT_EQ(counts.shadowFaces, 6u);
    EXPECT_EQ(state.lights[0].options[0], -1);
    EXPECT_EQ(state.lights[1].options[0], 0);
    const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        const qf::Matrix4& m = state.shadowMatrices[face];
        const auto ahead = clip(m, l.position + axes[face] * 4);
        EXPECT_NEAR(ahead[0], 0, 1e-5);
        EXPECT_NEAR(ahead[1], 0, 1e-5);
        EXPECT_GT(ahead[2], 0);
        EXPECT_LT(ahead[2], 1);
        // 90-degree faces: the edge of the face is at 45 degrees.
        const auto edge = clip(m, l.position + axes[face] * 4 + axes[(face + 2) % 6] * 4);
        EXPECT_NEAR(std::fabs(edge[0]) + std::fabs(edge[1]), 1, 1e-5);
        EXPECT_LT(qf::transformPoint(m, l.position - axes[face] * 4)[3], 0);  // behind the face
    }
}

TEST(LightSetup, SpotProjectionClampsTheConeButTheLightingConeDoesNot) {
    struct Case {
        float coneAngle, projectedAngle;
    };
    // Cone angles of 0.5 and 200 degrees project as 1 and 179, while the lighting cosine keeps the
    // raw angle. At 200 degrees that cosine is cos(100), which is negative.
    for (const Case& c : {Case{0.5f, 1}, Case{200, 179}, Case{60, 60}}) {
        SCOPED_TRACE(c.coneAngle);
        FrameLight l = light(1, true);
        l.coneAngle = c.coneAngle;
        qf::ShaderState state;
        qf::setupLights({l}, box({0, 0, 0}, {10, 10, 10}), 1, 1, state);
        EXPECT_FLOAT_EQ(state.lights[0].directionCone[3], std::cos(c.coneAngle / 2 * 3.1415927f / 180));
        // A point on the projected cone's edge lands on the slice's edge.
        const float half = c.projectedAngle / 2 * 3.1415927f / 180;
        const auto edge = clip(state.shadowMatrices[0], l.position + Vec3{std::sin(half), 0, std::cos(half)} * 10);
        EXPECT_NEAR(std::fabs(edge[0]), 1, 1e-3);
    }
}

TEST(LookAt, OrthonormalViewWithTheUpSwitch) {
    // The zero forward falls back to (0, 0, -1) through normalizeOr, as at 676.
    for (Vec3 forward : {Vec3{0, 0, 1}, Vec3{0, 1, 0}, Vec3{0, -1, 0}, Vec3{3, -4, 0}, Vec3{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << forward[0] << "," << forward[1] << "," << forward[2]);
        const Vec3 eye{1, 2, 3};
        const qf::Matrix4 view = qf::lookAt(eye, forward, {0, 1, 0});
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                // Every pair of these three vectors must be orthonormal: a dot product of 1 with
                // itself and 0 with the others.
                const Vec3 columnA{view[a], view[4 + a], view[8 + a]}, columnB{view[b], view[4 + b], view[8 + b]};
                EXPECT_NEAR(qf::dot(columnA, columnB), a == b ? 1 : 0, 1e-6);
            }
        }
        const Vec3 f = qf::normalizeOr(forward, {0, 0, -1});
        const Vec3 origin = qf::projectPoint(view, eye), ahead = qf::projectPoint(view, eye + f * 5);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(origin[axis], 0, 1e-6);
        // A point 5 ahead of the eye lands at view z = 5, so the view looks along +z.
        EXPECT_NEAR(ahead[2], 5, 1e-5);
        // Straight up or down, +z of the world serves as up.
        if (std::fabs(f[1]) > 0.99f) {
            EXPECT_NEAR(view[9], 1, 1e-6);
        }
    }
    // An eye at the origin looking along +z with y up needs no rotation or translation at all.
    EXPECT_EQ(qf::lookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0}), qf::Matrix4::identity());
}

}  // namespace
