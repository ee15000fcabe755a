// The frame pass through a real device: what it batches, the order it blends in, where its
// shadows fall and how it reads the image back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "FrameScene.h"
#include "render/CacheTrim.h"
#include "render/FrameSamples.h"
#include "render/PitchedRows.h"
#include "render/RendererSlots.h"
#include "render/ViewMatrices.h"

namespace {

using scene::flat;
using qf::operator*;
using qf::operator+;
using qf::operator-;
using scene::frame;
using scene::hardware;
using scene::part;

TEST(FramePass, BatchesOpaquePartsByMeshTextureAndSampler) {
    const auto white = scene::image(2, 2, {1, 1, 1, 1});
    const auto sameContent = scene::image(2, 2, {1, 1, 1, 1});
    const auto other = scene::image(2, 2, {1, 0.5f, 1, 1});
    const auto soft = scene::image(2, 2, {1, 1, 1, 0.5f});
    auto cube = [](auto edit) {
        qf::ModelPart p = part("cube", {4, 4, 0}, {2, 2, 2});
        edit(p);
        return p;
    };
    const auto plain = cube([](qf::ModelPart&) {});
    auto textured = [&](std::shared_ptr<qf::Image> texture) {
        return cube([&](qf::ModelPart& p) { p.texture = texture; });
    };
    auto alpha = [&](float a) { return cube([&](qf::ModelPart& p) { p.color[3] = a; }); };
    auto withTransformValue = [&](int index, float value) {
        return cube([&](qf::ModelPart& p) { p.transform[index] = value; });
    };
    const auto sphere = part("sphere", {4, 4, 0}, {2, 2, 2});
    auto noIndices = std::make_shared<qf::Mesh>(*plain.mesh);
    noIndices->indices.clear();
    noIndices->key = "no indices";

    struct Case {
        const char* name;
        std::vector<qf::ModelPart> parts;
        uint32_t drawnParts, drawItems;
    };
    const Case cases[] = {
        {"same mesh", {plain, plain}, 2, 1},
        {"artwork sampler", {plain, cube([](qf::ModelPart& p) { p.artwork = 1; })}, 2, 2},
        {"same texture content", {textured(white), textured(sameContent)}, 2, 1},
        {"texture or none", {textured(white), plain}, 2, 2},
        {"other texture content", {textured(white), textured(other)}, 2, 2},
        {"first appearance", {plain, sphere, plain, sphere}, 4, 2},
        {"alpha 0.99999 is opaque", {alpha(0.99999f), alpha(0.99999f)}, 2, 1},
        {"alpha 0.99998 is translucent", {alpha(0.99998f), alpha(0.99998f)}, 2, 2},
        {"translucent texels", {textured(soft), textured(soft)}, 2, 2},
        {"skipped",
         {plain, withTransformValue(5, 0), withTransformValue(0, std::numeric_limits<float>::quiet_NaN()),
          withTransformValue(14, std::numeric_limits<float>::infinity()), alpha(0),
          cube([](qf::ModelPart& p) { p.mesh = nullptr; }), cube([&](qf::ModelPart& p) { p.mesh = noIndices; })},
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qf::RenderFrame f = frame(8, 8);
        f.objects = c.parts;
        qf::RenderStats stats;
        qf::renderScene(f, hardware, &stats);
        EXPECT_EQ(stats.drawnParts, c.drawnParts);
        EXPECT_EQ(stats.drawItems, c.drawItems);
        EXPECT_EQ(stats.usedWarp, 0);
    }
}

class Quality : public ::testing::TestWithParam<int> {};

TEST_P(Quality, TranslucentPartsBlendFarthestFirstOverTheOpaqueOnes) {
    const std::array<float, 4> red{1, 0, 0, 0.5f}, blue{0, 0, 1, 0.5f}, green{0, 1, 0, 1};
    struct Case {
        const char* name;
        std::vector<qf::ModelPart> parts;
        std::array<float, 4> expected;
    };
    // Green, then blue (0, 0.5, 0.5, 1), then red over that; the other way round red is
    // (0.5, 0.5, 0, 1) under blue.
    const Case cases[] = {
        {"nearest listed first",
         {flat({8, 8, -20}, 64, red), flat({8, 8, 0}, 64, green), flat({8, 8, -10}, 64, blue)},
         {0.5f, 0.25f, 0.25f, 1}},
        {"nearest listed last",
         {flat({8, 8, -10}, 64, blue), flat({8, 8, -20}, 64, red), flat({8, 8, 0}, 64, green)},
         {0.5f, 0.25f, 0.25f, 1}},
        {"equal depths keep their order",
         {flat({8, 8, -10}, 64, red), flat({8, 8, -10}, 64, blue), flat({8, 8, 0}, 64, green)},
         {0.25f, 0.25f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qf::RenderFrame f = frame(16, 16);
        f.quality = GetParam();
        f.objects = c.parts;
        qf::RenderStats stats;
        const auto pixels = qf::renderScene(f, hardware, &stats);
        EXPECT_EQ(stats.drawItems, 3u);
        // The blend unit may round the last bit; the wrong order is off by a quarter.
        for (int y : {0, 7, 15}) {
            for (int x : {0, 8, 15}) {
                const auto got = scene::pixel(pixels, f, x, y);
                for (int channel = 0; channel < 4; ++channel) {
                    EXPECT_NEAR(got[channel], c.expected[channel], 1e-6) << x << "," << y << " channel " << channel;
                }
            }
        }
        EXPECT_EQ(stats.samples, GetParam() >= 2 ? 4u : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(FramePass, Quality, ::testing::Values(1, 2));

TEST(FramePass, SampleCount) {
    constexpr uint64_t gib = uint64_t{1} << 30;
    struct Case {
        int quality;
        bool deviceHas4x;
        uint32_t width, height;
        uint32_t samples;
    };
    // 8192 x 8192 at four float samples is 4 GiB, over the 2 GiB ceiling of Direct3D 11.
    const Case cases[] = {{1, true, 64, 64, 1},         {2, false, 64, 64, 1},         {2, true, 64, 64, 4},
                          {3, true, 8192, 4096, 4},     {2, true, 8192, 4097, 1},      {2, true, 8192, 8192, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(qf::sampleCountFor(c.quality, c.deviceHas4x, c.width, c.height, 2 * gib), c.samples)
            << c.quality << " " << c.width << "x" << c.height;
    }
    EXPECT_EQ(qf::maxResourceBytes(0), 128u << 20);
    EXPECT_EQ(qf::maxResourceBytes(gib), 256u << 20);
    EXPECT_EQ(qf::maxResourceBytes(64 * gib), 2 * gib);
}

// A lit floor at z = 0 and a small plane 20 pixels in front of it, under a parallel light
// slanting towards +x: the shadow falls 20 pixels to the right of the plane. A translucent
// plane that the shadow shader keeps (alpha from 0.5) throws the same shadow.
TEST(FramePass, ShadowOfAParallelLightByStrength) {
    qf::RenderFrame f = frame(64, 64);
    f.ambient = {0, 0, 0};
    qf::ModelPart floor = part("plane", {32, 32, 0}, {128, 128, 1});
    floor.roughness = 1;
    qf::ModelPart occluder = part("plane", {16, 32, -20}, {16, 16, 1});
    qf::ModelPart singular = part("cube", {0, 0, 0}, {1, 0, 1});
    qf::ModelPart notFinite = part("cube", {0, 0, 0}, {1, 1, 1});
    notFinite.transform[13] = std::numeric_limits<float>::infinity();  // would stretch the scene box
    f.objects = {floor, occluder, singular, notFinite};
    qf::FrameLight light;
    light.direction = {std::sqrt(0.5f), 0, std::sqrt(0.5f)};
    light.intensity = 2;
    light.type = 0;

    f.lights = {light};
    qf::RenderStats stats;
    const auto unshadowed = qf::renderScene(f, hardware, &stats);
    EXPECT_EQ(stats.shadowFaces, 0u);
    const auto inShadow = scene::pixel(unshadowed, f, 36, 32), outside = scene::pixel(unshadowed, f, 56, 32);
    ASSERT_GT(inShadow[0], 0.05f);
    ASSERT_GT(outside[0], 0.05f);

    for (float occluderAlpha : {1.0f, 0.75f}) {
        f.objects[1].color[3] = occluderAlpha;
        for (float strength : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "occluder alpha " << occluderAlpha << " strength " << strength);
            light.castsShadows = 1;
            light.shadowDarkness = strength;
            f.lights = {light};
            const auto shadowed = qf::renderScene(f, hardware, &stats);
            EXPECT_EQ(stats.shadowFaces, 1u);
            EXPECT_EQ(stats.drawnParts, 2u);
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_NEAR(scene::pixel(shadowed, f, 36, 32)[channel], (1 - strength) * inShadow[channel], 1e-5);
                EXPECT_NEAR(scene::pixel(shadowed, f, 56, 32)[channel], outside[channel], 1e-5);
            }
        }
    }
}

// Two translucent planes crossing each other: each blends over the other everywhere, so
// neither may hide the half of the other that lies behind it.
TEST(FramePass, TranslucentPartsWriteNoDepth) {
    auto tilted = [](float turn, std::array<float, 4> color) {
        qf::ModelPart p = flat({32, 32, 0}, 48, color);
        const float c = std::cos(turn), s = std::sin(turn);
        p.transform[0] = 48 * c;
        p.transform[2] = 48 * s;
        p.transform[8] = -s;
        p.transform[10] = c;
        return p;
    };
    qf::RenderFrame f = frame(64, 64);
    // Equal depths keep their order: red first, blue over it.
    f.objects = {tilted(0.785f, {1, 0, 0, 0.5f}), tilted(-0.785f, {0, 0, 1, 0.5f})};
    const auto pixels = qf::renderScene(f, hardware);
    for (int x : {22, 42}) {
        const auto got = scene::pixel(pixels, f, x, 32);
        const std::array<float, 4> blueOverRed{0.25f, 0, 0.5f, 0.75f};
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(got[channel], blueOverRed[channel], 1e-6) << "x " << x << " channel " << channel;
        }
    }
}

// Normals go through the inverse transpose: a plane turned about x and stretched unevenly is
// lit exactly like the same surface given in world space with its true normal.
TEST(FramePass, TurnedAndStretchedPartsAreLitByTheirTrueNormal) {
    const float c = std::cos(0.6f), s = std::sin(0.6f);
    qf::Matrix4 transform;
    transform.m = {40, 0, 0, 0, 0, 24 * c, 24 * s, 0, 0, -3 * s, 3 * c, 0, 32, 32, 0, 1};
    qf::ModelPart placed;
    placed.mesh = qf::primitiveMesh("plane", 24, 12);
    placed.transform = transform;
    placed.color = {0.8f, 0.6f, 0.4f, 1};

    auto world = std::make_shared<qf::Mesh>(*placed.mesh);
    world->key = "plane given in world space";
    const qf::Vec3 normal = qf::normalizeOr(qf::cross({40, 0, 0}, {0, 24 * c, 24 * s}), {0, 0, 1});
    for (qf::Vertex& v : world->vertices) {
        const auto p = qf::projectPoint(transform, {v.position[0], v.position[1], v.position[2]});
        std::copy(p.begin(), p.end(), v.position);
        std::copy(normal.begin(), normal.end(), v.normal);
    }
    qf::ModelPart given = placed;
    given.mesh = world;
    given.transform = qf::Matrix4::identity();

    qf::FrameLight light;
    light.direction = {0, 0.6f, 0.8f};
    light.intensity = 2;
    std::array<float, 4> pixels[2];
    for (int i = 0; i < 2; ++i) {
        qf::RenderFrame f = frame(64, 64);
        f.objects = {i == 0 ? placed : given};
        f.lights = {light};
        pixels[i] = scene::pixel(qf::renderScene(f, hardware), f, 32, 32);
    }
    EXPECT_GT(pixels[1][0], 0.05f);
    for (int channel = 0; channel < 4; ++channel) EXPECT_NEAR(pixels[0][channel], pixels[1][channel], 1e-4);
}

// A 2x1 texture, red then blue, across an 8 x 4 frame: the leftmost pixel samples some way
// beyond the edge. Artwork ends there in transparency; a texture repeats the other end.
TEST(FramePass, ArtworkEndsAtItsEdgeWhereATextureRepeats) {
    auto texture = std::make_shared<qf::Image>();
    texture->width = 2;
    texture->height = 1;
    texture->rgba = {1, 0, 0, 1, 0, 0, 1, 1};
    std::array<float, 4> leftmost[2];
    for (uint8_t artwork : {0, 1}) {
        qf::RenderFrame f = frame(8, 4);
        qf::ModelPart p = part("plane", {4, 2, 0}, {8, 4, 1});
        p.texture = texture;
        p.unlit = 1;
        p.artwork = artwork;
        f.objects = {p};
        leftmost[artwork] = scene::pixel(qf::renderScene(f, hardware), f, 0, 1);
    }
    const auto repeated = leftmost[0], artwork = leftmost[1];
    EXPECT_NEAR(repeated[2], 0.375f, 0.01f) << "blue from the other end";
    EXPECT_EQ(repeated[3], 1.0f);
    EXPECT_EQ(artwork[2], 0.0f) << "nothing from the other end";
    EXPECT_GT(artwork[0], 0.2f);
    EXPECT_GT(artwork[3], 0.25f);
    EXPECT_LT(artwork[3], 0.75f) << "faded into the transparent border";
}

// Each frame brings a new 16 MiB texture. The frame reports the cache's bytes with it, and
// leaves the cache within its budget.
TEST(FramePass, FramesReportTheirTextureBytesAndLeaveTheCacheWithinBudget) {
    constexpr uint64_t textureBytes = 1024 * 1024 * 16;
    const auto renderer = qf::acquireRenderer(hardware);
    bool overBudget = false;
    for (int i = 0; i < 20 && !overBudget; ++i) {
        SCOPED_TRACE(i);
        qf::RenderFrame f = frame(8, 8);
        qf::ModelPart p = part("plane", {4, 4, 0}, {8, 8, 1});
        p.texture = scene::image(1024, 1024, {1, 1, float(i) / 32, 1});
        p.unlit = 1;
        f.objects = {p};
        const uint64_t before = renderer->textureBytes();
        qf::RenderStats stats;
        qf::renderScene(f, hardware, &stats);
        EXPECT_EQ(stats.textureBytes, before + textureBytes);
        EXPECT_LE(renderer->textureBytes(), qf::gpuCacheBudget);
        overBudget = stats.textureBytes > qf::gpuCacheBudget;
    }
    EXPECT_TRUE(overBudget) << "the frames never went over the budget";
}

// The point light sits at the origin between the camera and a wall along each axis in turn,
// a small cube beside that axis throws its shadow onto the wall through that axis's face.
TEST(FramePass, PointLightShadowsThroughEachOfItsSixFaces) {
    const qf::Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        const qf::Vec3 a = axes[face], b = axes[(face + 2) % 6];
        qf::RenderFrame f = frame(64, 64, 160);
        f.view = qf::lookAt(a * -30.0f, a, {0, 1, 0});
        f.ambient = {0, 0, 0};
        qf::Vec3 wallSize{40, 40, 40}, cubeSize{2, 2, 2};
        for (int axis = 0; axis < 3; ++axis) wallSize[axis] = a[axis] != 0 ? 1.0f : 40.0f;
        f.objects = {part("cube", a * 10.0f, wallSize), part("cube", a * 5.0f + b * 2.0f, cubeSize)};
        qf::FrameLight light;
        light.type = 2;
        light.intensity = 3;
        light.castsShadows = 1;
        light.shadowDarkness = 1;
        f.lights = {light};
        qf::RenderStats stats;
        const auto pixels = qf::renderScene(f, hardware, &stats);
        EXPECT_EQ(stats.shadowFaces, 6u);
        const auto shadowAt = scene::pixelOf(f, a * 9.5f + b * 4.94f), litAt = scene::pixelOf(f, a * 9.5f - b * 4.94f);
        const auto shadow = scene::pixel(pixels, f, shadowAt[0], shadowAt[1]);
        const auto lit = scene::pixel(pixels, f, litAt[0], litAt[1]);
        EXPECT_GT(lit[0], 0.05f);
        EXPECT_EQ(lit[3], 1);
        EXPECT_LT(shadow[0], 1e-4f);
        EXPECT_EQ(shadow[3], 1);
    }
}

// A point light shut inside a closed sphere or cube over a wide floor: none of its light may
// reach the floor, which must look as it does under the ambient light alone. Light slipping
// through where the six shadow faces meet would draw a square of thin lines around its foot.
// Both the shell and the floor lie beyond the light's near plane.
TEST_P(Quality, APointLightShutInsideAClosedObjectLeavesTheFloorAsWithoutIt) {
    for (const char* shape : {"sphere", "cube"}) {
        SCOPED_TRACE(shape);
        qf::RenderFrame f = frame(160, 160);
        f.quality = GetParam();
        f.ambient = {0.2f, 0.2f, 0.2f};
        qf::ModelPart floor = part("plane", {80, 80, 0}, {600, 600, 1});
        floor.roughness = 1;
        qf::ModelPart shell = part(shape, {80, 80, -40}, {50, 50, 50});
        shell.color = {1, 0, 0, 1};
        f.objects = {floor, shell};
        qf::FrameLight light;
        light.type = 2;
        light.position = {80, 80, -40};
        light.castsShadows = 1;
        light.shadowDarkness = 1;
        f.lights = {light};  // intensity 0: the same shadow faces, no light
        const auto ambientOnly = qf::renderScene(f, hardware);
        f.lights[0].intensity = 3;
        const auto shut = qf::renderScene(f, hardware);
        int floorPixels = 0, lighter = 0;
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 160; ++x) {
                const auto reference = scene::pixel(ambientOnly, f, x, y);
                if (reference[0] > 0.201f || reference[1] < 0.199f) continue;  // not wholly floor
                ++floorPixels;
                const auto got = scene::pixel(shut, f, x, y);
                if (std::abs(got[0] - reference[0]) > 1 / 255.0f || std::abs(got[1] - reference[1]) > 1 / 255.0f) {
                    ++lighter;
                }
            }
        }
        EXPECT_GT(floorPixels, 160 * 160 * 3 / 4);
        EXPECT_EQ(lighter, 0) << "floor pixels lit by the shut-in light";
    }
}

// A light 176 units above a floor eight times as wide, among the objects: four cubes in a ring
// around the point under it and a small one right beside it, 20 units below. Each object's
// shadow lies where the ray from the light through its centre meets the floor, most of them
// far from the light: dark there, while the floor between the shadows is lit as without
// shadows. Once with a point light and once with a spot light pointing down.
TEST(FramePass, LightsAmongTheObjectsShadowEachOfThemOnTheFloor) {
    constexpr float floorZ = 1800, lightHeight = 176, degrees = 3.1415927f / 180;
    auto above = [&](float angle, float radius, float height) {
        return qf::Vec3{64 + radius * std::cos(angle * degrees), 64 + radius * std::sin(angle * degrees),
                        floorZ - height};
    };
    struct Object {
        float angle, radius, height, size;
    };
    const Object objects[] = {{0, 250, 40, 40}, {90, 250, 40, 40}, {180, 250, 40, 40}, {270, 250, 40, 40},
                              {160, 25, 156, 8}};
    qf::RenderFrame f = frame(128, 128);  // 10 units a pixel on the floor
    f.ambient = {0, 0, 0};
    qf::ModelPart floor = part("plane", above(0, 0, 0), {1400, 1400, 1});
    floor.roughness = 1;
    f.objects = {floor};
    for (const Object& o : objects) {
        f.objects.push_back(part("cube", above(o.angle, o.radius, o.height), {o.size, o.size, o.size}));
    }

    qf::FrameLight point;
    point.type = 2;
    point.position = above(0, 0, lightHeight);
    point.intensity = 3;
    point.shadowDarkness = 1;
    qf::FrameLight spot = point;
    spot.type = 1;
    spot.direction = {0, 0, 1};
    spot.coneAngle = 160;
    spot.coneFeather = 0;
    for (qf::FrameLight light : {point, spot}) {
        SCOPED_TRACE(light.type == 2 ? "point light" : "spot light");
        f.lights = {light};
        const auto unshadowed = qf::renderScene(f, hardware);
        light.castsShadows = 1;
        f.lights = {light};
        const auto shadowed = qf::renderScene(f, hardware);
        for (const Object& o : objects) {
            SCOPED_TRACE(testing::Message() << "object at " << o.angle << " degrees, " << o.radius << " out");
            const float reach = o.radius * lightHeight / (lightHeight - o.height);
            const auto shadowAt = scene::pixelOf(f, above(o.angle, reach, 0));
            const auto besideAt = scene::pixelOf(f, above(o.angle + 45, reach, 0));
            const float lit = scene::pixel(unshadowed, f, shadowAt[0], shadowAt[1])[0];
            ASSERT_GT(lit, 0.02f);
            EXPECT_LT(scene::pixel(shadowed, f, shadowAt[0], shadowAt[1])[0], 0.1f * lit);
            EXPECT_NEAR(scene::pixel(shadowed, f, besideAt[0], besideAt[1])[0],
                        scene::pixel(unshadowed, f, besideAt[0], besideAt[1])[0], 1e-5);
        }
    }
}

TEST(FramePass, LightAndShadowFaceLimits) {
    qf::FrameLight spot, point;
    spot.type = 1;
    spot.position = {8, 8, -40};
    spot.direction = {0, 0, 1};
    spot.intensity = 0.5f;
    spot.castsShadows = 1;
    point = spot;
    point.type = 2;
    auto withLights = [](std::vector<qf::FrameLight> lights) {
        qf::RenderFrame f = frame(16, 16);
        f.objects = {flat({8, 8, 0}, 32, {1, 1, 1, 1})};
        f.objects[0].unlit = 0;
        f.lights = std::move(lights);
        return f;
    };
    const std::vector<qf::FrameLight> sixteen = {point, point, spot, spot, spot, spot};
    qf::FrameLight unshadowed = spot;
    unshadowed.castsShadows = 0;

    qf::RenderStats stats;
    qf::renderScene(withLights(std::vector<qf::FrameLight>(8, unshadowed)), hardware, &stats);
    EXPECT_EQ(stats.shadowFaces, 0u);
    qf::renderScene(withLights(sixteen), hardware, &stats);
    EXPECT_EQ(stats.shadowFaces, 16u);
    auto seventeen = sixteen;
    seventeen.push_back(unshadowed);
    qf::renderScene(withLights(seventeen), hardware, &stats);  // the seventeenth light casts none
    EXPECT_EQ(stats.shadowFaces, 16u);

    // Over a limit nothing is created: neither renderer starts a frame.
    const auto gpu = qf::acquireRenderer(hardware), software = qf::acquireRenderer(scene::warp);
    const uint64_t gpuFrames = gpu->frameCounter(), softwareFrames = software->frameCounter();
    seventeen.back() = spot;
    EXPECT_EQ(qftest::errorOf([&] { qf::renderScene(withLights(seventeen), hardware); }),
              "Shadow map limit exceeded: sixteen faces, with six per point light");
    const std::vector<qf::FrameLight> nine(9, unshadowed);
    EXPECT_EQ(qftest::errorOf([&] { qf::renderScene(withLights(nine), hardware); }),
              "Quillform supports up to eight non-ambient lights per composition");
    EXPECT_EQ(gpu->frameCounter(), gpuFrames);
    EXPECT_EQ(software->frameCounter(), softwareFrames);
}

TEST(FramePass, NothingDrawnIsTransparentBlackWithoutShadowSlices) {
    qf::RenderFrame f = frame(8, 8);
    f.objects = {flat({4, 4, 0}, 16, {1, 1, 1, 0})};
    qf::FrameLight point;
    point.type = 2;
    point.castsShadows = 1;
    f.lights = {point, point, point};  // eighteen faces, had anything been drawn
    qf::RenderStats stats;
    const auto pixels = qf::renderScene(f, hardware, &stats);
    EXPECT_EQ(stats.drawnParts, 0u);
    EXPECT_EQ(stats.drawItems, 0u);
    EXPECT_EQ(stats.shadowFaces, 0u);
    EXPECT_EQ(pixels, std::vector<float>(8 * 8 * 4, 0.0f));
}

// Every texel is its own column and row, drawn unlit onto exactly the frame, so any slip in
// the read-back's row pitch shows.
TEST(FramePass, OddSizesReadBackRowByRow) {
    for (auto [width, height] : {std::pair{1u, 1u}, {3u, 2u}, {37u, 5u}, {61u, 3u}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        auto texture = std::make_shared<qf::Image>();
        texture->width = width;
        texture->height = height;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                texture->rgba.insert(texture->rgba.end(), {float(x), float(y), 0.5f, 1});
            }
        }
        qf::RenderFrame f = frame(width, height);
        qf::ModelPart p = part("plane", {width / 2.0f, height / 2.0f, 0}, {float(width), float(height), 1});
        p.texture = texture;
        p.unlit = 1;
        p.artwork = 1;
        f.objects = {p};
        const auto pixels = qf::renderScene(f, hardware);
        ASSERT_EQ(pixels.size(), size_t{width} * height * 4);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const auto got = scene::pixel(pixels, f, x, y);
                EXPECT_NEAR(got[0], x, 0.01) << x << "," << y;
                EXPECT_NEAR(got[1], y, 0.01) << x << "," << y;
                EXPECT_NEAR(got[3], 1, 1e-6) << x << "," << y;
            }
        }
    }
}

// Drivers may pad each mapped row; only the pixels come back.
TEST(FramePass, ReadBackStepsByTheRowPitch) {
    std::vector<float> mapped(2 * 16, -1.0f);  // two rows of 64 bytes, 48 of them pixels
    for (int i = 0; i < 12; ++i) mapped[i] = mapped[16 + i] = static_cast<float>(i);
    mapped[16] = 100;
    std::vector<float> expected;
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 12; ++i) expected.push_back(row == 1 && i == 0 ? 100.0f : static_cast<float>(i));
    }
    EXPECT_EQ(qf::unpackRows(mapped.data(), 64, 3, 2), expected);
}

TEST(FramePass, ProgressEveryHundredTwentyEightPartsEachShadowFaceAndThirtyTwoItems) {
    qf::RenderFrame f = frame(8, 8);
    for (int i = 0; i < 130; ++i) f.objects.push_back(part("cube", {4, 4, 0}, {1, 1, 1}));
    for (int i = 0; i < 33; ++i) f.objects.push_back(flat({4, 4, float(i)}, 1, {1, 1, 1, 0.5f}));
    std::vector<std::pair<unsigned, unsigned>> calls;
    f.progress = [&](unsigned done, unsigned total) { calls.emplace_back(done, total); };
    qf::renderScene(f, hardware);
    const std::vector<std::pair<unsigned, unsigned>> expected = {
        {0, 164}, {128, 164}, {0, 2}, {0, 35}, {32, 35}};  // parts, the default light's face, items
    EXPECT_EQ(calls, expected);
}

}  // namespace
