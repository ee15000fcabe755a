// Neighbouring draw items drawn as one instanced call: which items share a run, where their
// records lie in the frame's instance buffer, and that translucent parts drawn together still
// blend farthest first.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "FrameScene.h"
#include "render/DrawList.h"
#include "render/DrawRuns.h"
#include "render/PrimitiveMeshes.h"
#include "render/RendererSlots.h"

namespace {

using scene::flat;
using scene::frame;
using scene::hardware;

std::vector<qf::DrawRun> runsOf(const qf::RenderFrame& f) {
    const auto renderer = qf::acquireRenderer(hardware);
    std::lock_guard lock(renderer->frameLock());
    return qf::drawRuns(qf::buildDrawList(f, *renderer).items);
}

// An unlit plane of one colour turned about the vertical axis.
qf::ModelPart turnedPlane(qf::Vec3 centre, float degrees, std::array<float, 4> color) {
    qf::ModelPart p = flat(centre, 64, color);
    const float radians = degrees * 3.14159265f / 180, c = std::cos(radians), s = std::sin(radians);
    p.transform[0] = 64 * c;
    p.transform[2] = -64 * s;
    p.transform[8] = 64 * s;
    p.transform[10] = 64 * c;
    return p;
}

TEST(DrawRuns, NeighboursDrawnAlikeShareOneRun) {
    const auto texture = scene::image(2, 2, {1, 1, 1, 1});
    const std::array<float, 4> opaque{1, 1, 1, 1}, half{1, 1, 1, 0.5f};
    auto textured = [&](qf::ModelPart p) {
        p.texture = texture;
        return p;
    };
    qf::RenderFrame f = frame(16, 16);
    // Opaque batches come first; translucent parts follow farthest first: z 5, 4, 3, 2, 1, 0.
    f.objects = {flat({8, 8, 4}, 4, half),          flat({8, 8, 9}, 4, opaque),
                 flat({8, 8, 5}, 4, half),          textured(flat({8, 8, 2}, 4, half)),
                 flat({8, 8, 3}, 4, half),          flat({8, 8, 1}, 4, half),
                 textured(flat({8, 8, 9}, 4, opaque)), flat({8, 8, 9}, 4, opaque),
                 flat({8, 8, 0}, 4, half)};
    const std::vector<qf::DrawRun> expected = {
        {0, 1, 0, 2},  // the untextured opaque batch
        {1, 1, 2, 1},  // the textured opaque batch
        {2, 3, 3, 3},  // z 5, 4, 3
        {5, 1, 6, 1},  // z 2, textured
        {6, 2, 7, 2},  // z 1, 0: alike those before the textured one, but not their neighbours
    };
    EXPECT_EQ(runsOf(f), expected);

    f.objects[4].artwork = 1;  // z 3 now samples differently
    const std::vector<qf::DrawRun> split = {{0, 1, 0, 2}, {1, 1, 2, 1}, {2, 2, 3, 2}, {4, 1, 5, 1},
                                            {5, 1, 6, 1}, {6, 2, 7, 2}};
    EXPECT_EQ(runsOf(f), split);
}

qf::DrawList drawListOf(const qf::RenderFrame& f) {
    const auto renderer = qf::acquireRenderer(hardware);
    std::lock_guard lock(renderer->frameLock());
    return qf::buildDrawList(f, *renderer);
}

// The number a part carries in its red.
int partOf(const qf::InstanceRecord& record) { return static_cast<int>(std::lround(record.color[0] * 100)); }

// Which parts each item of the list draws, read through its range of the list's records.
std::vector<std::vector<int>> itemsOf(const qf::RenderFrame& f) {
    const qf::DrawList list = drawListOf(f);
    std::vector<std::vector<int>> items;
    for (const qf::DrawItem& item : list.items) {
        std::vector<int>& parts = items.emplace_back();
        for (uint32_t i = 0; i < item.instanceCount; ++i) parts.push_back(partOf(list.records.at(item.firstInstance + i)));
    }
    return items;
}

TEST(DrawList, OpaqueBatchesInOrderOfFirstPartThenTranslucentPartsFarthestFirstTiesInPartOrder) {
    const auto texture = scene::image(2, 2, {1, 1, 1, 1});
    struct Part {
        int number;
        float z;
        float alpha;
        bool textured;
    };
    struct Case {
        const char* what;
        std::vector<Part> parts;
        std::vector<std::vector<int>> items;
    };
    const Case cases[] = {
        {"farthest first", {{1, 1, 0.5f, false}, {2, 3, 0.5f, false}, {3, 2, 0.5f, false}}, {{2}, {3}, {1}}},
        {"equal depths keep the parts' order",
         {{1, 2, 0.5f, false}, {2, 1, 0.5f, false}, {3, 2, 0.5f, true}, {4, 3, 0.5f, false}, {5, 2, 0.5f, false}},
         {{4}, {1}, {3}, {5}, {2}}},
        {"opaque batches first, each in the order of its first part",
         {{1, 1, 0.5f, false}, {2, 5, 1, true}, {3, 4, 1, false}, {4, 2, 0.5f, false}, {5, 3, 1, true},
          {6, 6, 1, false}},
         {{2, 5}, {3, 6}, {4}, {1}}},
    };
    for (const Case& c : cases) {
        qf::RenderFrame f = frame(16, 16);
        for (const Part& part : c.parts) {
            qf::ModelPart p = flat({8, 8, part.z}, 4, {part.number / 100.0f, 1, 1, part.alpha});
            if (part.textured) p.texture = texture;
            f.objects.push_back(p);
        }
        EXPECT_EQ(itemsOf(f), c.items) << c.what;
    }
}

// The records go up to the instance buffer as one array: they lie in drawing order, and the
// items' ranges follow one another and cover the array exactly once.
TEST(DrawList, RecordsLieInOneArrayInDrawingOrderEachItemItsOwnRange) {
    const auto texture = scene::image(2, 2, {1, 1, 1, 1});
    qf::RenderFrame f = frame(16, 16);
    // Parts 1, 4 and 7 translucent; opaque 2, 5 textured and 3, 6, 8 plain.
    const struct {
        float z, alpha;
        bool textured;
    } parts[] = {{1, 0.5f, false}, {5, 1, true}, {4, 1, false}, {2, 0.5f, false},
                 {3, 1, true},     {6, 1, false}, {3, 0.5f, false}, {7, 1, false}};
    for (int number = 1; const auto& part : parts) {
        qf::ModelPart p = flat({8, 8, part.z}, 4, {number++ / 100.0f, 1, 1, part.alpha});
        if (part.textured) p.texture = texture;
        f.objects.push_back(p);
    }
    const qf::DrawList list = drawListOf(f);
    std::vector<int> records;
    for (const qf::InstanceRecord& record : list.records) records.push_back(partOf(record));
    EXPECT_EQ(records, (std::vector<int>{2, 5, 3, 6, 8, 7, 4, 1}));
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (const qf::DrawItem& item : list.items) ranges.emplace_back(item.firstInstance, item.instanceCount);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{0, 2}, {2, 3}, {5, 1}, {6, 1}, {7, 1}};
    EXPECT_EQ(ranges, expected);
}

// Meshes are known by their keys and textures by their pixels, not by the objects holding them.
TEST(DrawRuns, MeshesOfEqualKeysAndImagesOfEqualPixelsDrawTogether) {
    const auto plane = qf::primitiveMesh("plane", 24, 12);
    const auto samePlane = std::make_shared<qf::Mesh>(*plane);
    const auto image = scene::image(2, 2, {1, 0.5f, 1, 1}), samePixels = scene::image(2, 2, {1, 0.5f, 1, 1});
    auto withMeshAndImage = [](qf::ModelPart p, std::shared_ptr<const qf::Mesh> mesh,
                               std::shared_ptr<const qf::Image> texture) {
        p.mesh = std::move(mesh);
        p.texture = std::move(texture);
        return p;
    };
    for (float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        qf::RenderFrame f = frame(16, 16);
        f.objects = {withMeshAndImage(flat({8, 8, 2}, 4, {1, 1, 1, alpha}), plane, image),
                     withMeshAndImage(flat({8, 8, 1}, 4, {1, 1, 1, alpha}), samePlane, samePixels)};
        const std::vector<qf::DrawRun> oneRun = {{0, alpha < 1 ? 2u : 1u, 0, 2}};
        EXPECT_EQ(runsOf(f), oneRun);
        qf::RenderStats stats;
        qf::renderScene(f, hardware, &stats);
        EXPECT_EQ(stats.drawItems, alpha < 1 ? 2u : 1u);
    }
}

// Two translucent planes cross: each is nearer than the other on one side of the crossing.
// Drawn in one call, the plane whose origin is farther still goes under the other everywhere,
// as when each was drawn on its own.
TEST(DrawRuns, CrossingTranslucentPlanesBlendInOrderInOneCall) {
    const std::array<float, 4> red{1, 0, 0, 0.5f}, blue{0, 0, 1, 0.5f};
    struct Case {
        const char* name;
        std::vector<qf::ModelPart> parts;
        std::array<float, 4> expected;  // premultiplied: the nearer origin's colour over the other
    };
    const Case cases[] = {
        {"red nearer", {turnedPlane({8, 8, -2}, 40, red), turnedPlane({8, 8, 0}, -40, blue)}, {0.5f, 0, 0.25f, 0.75f}},
        {"blue nearer", {turnedPlane({8, 8, 0}, 40, red), turnedPlane({8, 8, -2}, -40, blue)}, {0.25f, 0, 0.5f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qf::RenderFrame f = frame(16, 16);
        f.objects = c.parts;
        ASSERT_EQ(runsOf(f).size(), 1u);
        qf::RenderStats stats;
        const auto pixels = qf::renderScene(f, hardware, &stats);
        EXPECT_EQ(stats.drawItems, 2u);  // still counted part by part
        for (int x : {1, 14}) {  // on either side of the crossing
            const auto got = scene::pixel(pixels, f, x, 8);
            for (int channel = 0; channel < 4; ++channel) {
                EXPECT_NEAR(got[channel], c.expected[channel], 1e-6) << "x " << x << " channel " << channel;
            }
        }
    }
}

// More records than one upload holds: the list goes up run by run, a run too large for one
// upload in pieces. The first and the last record of the large run are the visible ones.
TEST(DrawRuns, ListTooLargeForOneUploadIsDrawnWhole) {
    qf::RenderFrame f = frame(16, 16);
    const qf::ModelPart outside = flat({-1000, 8, 0}, 1, {1, 1, 1, 1});
    f.objects.assign(qf::maxInstancesPerUpload + 1, outside);
    f.objects.front() = flat({4, 8, 0}, 4, {1, 0, 0, 1});
    f.objects.back() = flat({12, 8, 0}, 4, {0, 1, 0, 1});
    f.objects.push_back(flat({12, 8, -1}, 4, {0, 0, 1, 0.5f}));
    qf::RenderStats stats;
    const auto pixels = qf::renderScene(f, hardware, &stats);
    EXPECT_EQ(stats.drawnParts, qf::maxInstancesPerUpload + 2);
    EXPECT_EQ(stats.drawItems, 2u);
    const std::array<float, 4> red{1, 0, 0, 1}, blueOverGreen{0, 0.5f, 0.5f, 1};
    const auto first = scene::pixel(pixels, f, 4, 8), last = scene::pixel(pixels, f, 12, 8);
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_NEAR(first[channel], red[channel], 1e-6) << "channel " << channel;
        EXPECT_NEAR(last[channel], blueOverGreen[channel], 1e-6) << "channel " << channel;
    }
}

}  // namespace
