// Imported models drawn through the frame pass: an import is seen, not only counted.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "GlbBuilder.h"
#include "assets/ModelCache.h"
#include "render/FrameScene.h"

namespace {

using qf::test::GlbBuilder;

// The model's parts, 40 pixels wide, at the centre of a 64x64 composition under the
// default light.
struct DrawnModel {
    qf::RenderFrame frame;
    std::vector<float> pixels;
    std::array<float, 4> at(int x, int y) const { return scene::pixel(pixels, frame, x, y); }
};

DrawnModel draw(const qf::Model& model) {
    DrawnModel drawn{scene::frame(64, 64), {}};
    qf::Matrix4 place;
    place[0] = place[5] = place[10] = 40;
    place[12] = place[13] = 32;
    for (qf::ModelPart part : model.parts) {
        part.transform = part.transform * place;
        drawn.frame.objects.push_back(part);
    }
    drawn.pixels = qf::renderScene(drawn.frame, scene::hardware);
    return drawn;
}

TEST(ImportedModelDraw, TexturedObjCube) {
    qf::test::TempFolder folder;
    qf::test::writeFile(folder / "red.png", qf::test::encodeImage(2, 2, qf::test::solidRgba(2, 2, 255, 0, 0)));
    qf::test::writeFile(folder / "cube.mtl", "newmtl red\nKd 1 1 1\nmap_Kd red.png\n");
    qf::test::writeFile(folder / "cube.obj",
                        "mtllib cube.mtl\n"
                        "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
                        "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                        "usemtl red\n"
                        "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 4 8 5 1\n");
    const auto drawn = draw(*qf::importModel(folder / "cube.obj"));

    const auto centre = drawn.at(32, 32);
    EXPECT_EQ(centre[3], 1.0f);
    EXPECT_GT(centre[0], 0.05f);
    EXPECT_GT(centre[0], 10 * (centre[1] + centre[2])) << "the red texture shows, lit";
    EXPECT_EQ(drawn.at(2, 2)[3], 0.0f);
    EXPECT_EQ(drawn.at(61, 61)[3], 0.0f);
}

TEST(ImportedModelDraw, UnlitGlbQuadShowsItsExactColour) {
    GlbBuilder glb;
    const int positions = glb.addFloats({-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}, "VEC3");
    const int indices = glb.addIndices({0, 1, 2, 0, 2, 3});
    glb.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.25, 0.5, 1, 1}}}},
                              {"extensions", {{"KHR_materials_unlit", nlohmann::json::object()}}}}};
    glb.addNode({{"mesh", glb.addMesh({{"POSITION", positions}}, indices, 0)}});
    qf::test::TempFolder folder;
    qf::test::writeFile(folder / "quad.glb", glb.build());
    const auto drawn = draw(*qf::importModel(folder / "quad.glb"));

    EXPECT_EQ(drawn.at(32, 32), (std::array<float, 4>{0.25f, 0.5f, 1, 1}));
    EXPECT_EQ(drawn.at(20, 44), (std::array<float, 4>{0.25f, 0.5f, 1, 1}));
    EXPECT_EQ(drawn.at(5, 32)[3], 0.0f) << "the quad is 40 pixels wide";
}

}  // namespace
