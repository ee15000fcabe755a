/*
 * Checks importModel's cache together with the normalization and normal generation applied to
 * imported meshes. Importing an unchanged file again returns the very same shared model. A new
 * write time on the file or on any dependency (library, texture, external buffer) gives a new
 * model with new mesh keys, while the old model stays intact. The extension picks the importer in
 * any letter case, and a miss that finds the cache full empties it. normalizeModel is checked for
 * its centring transform and its refusals, and generateNormals for area weighting and its
 * degenerate fallback.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "GlbBuilder.h"
#include "assets/ModelCache.h"
#include "assets/ModelNormalization.h"

namespace qf {
namespace {

using test::encodeImage;
using test::errorOf;
using test::solidRgba;
using test::TempFolder;
using test::writeFile;

// One triangle drawn with material a, which a.mtl gives a texture; the test writes both files next
// to this OBJ.
const char* const kTexturedObj = "mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n";

TEST(ModelCache, SharesAnUnchangedModelAndReimportsWhenADependencyChanges) {
    TempFolder folder;
    const auto file = folder / "model.obj";
    writeFile(file, std::string(kTexturedObj));
    writeFile(folder / "a.mtl", std::string("newmtl a\nmap_Kd a.png\n"));
    writeFile(folder / "a.png", encodeImage(2, 2, solidRgba(2, 2, 10, 20, 30)));

    // Two imports of the same unchanged file must give the same pointer, not merely equal
    // contents.
    const auto first = importModel(file);
    EXPECT_EQ(importModel(file), first);

    // Only the texture's write time moves, and its bytes stay the same, so the cache must notice
    // the time alone and re-import the model.
    test::shiftWriteTime(folder / "a.png", 10);
    const auto retextured = importModel(file);
    EXPECT_NE(retextured, first);
    // A new import yields a new texture object and a new mesh key, so nothing keyed on the old
    // mesh is reused for the new one.
    EXPECT_NE(retextured->parts[0].texture, first->parts[0].texture);
    EXPECT_NE(retextured->parts[0].mesh->key, first->parts[0].mesh->key);
    // The caller still holds the first model, and the re-import leaves its three vertices
    // untouched.
    EXPECT_EQ(first->parts[0].mesh->vertices.size(), 3u);  // the old model stays whole

    // The material library counts as a dependency too: changing only its time changes the mesh key
    // again.
    test::shiftWriteTime(folder / "a.mtl", 10);
    EXPECT_NE(importModel(file)->parts[0].mesh->key, retextured->parts[0].mesh->key);

    // Once the texture is gone, the re-import fails and names the missing file by its weakly
    // canonical path.
    std::filesystem::remove(folder / "a.png");
    EXPECT_EQ(errorOf([&] { importModel(file); }),
              "Missing asset: " + std::filesystem::weakly_canonical(folder / "a.png").string());
}

TEST(ModelCache, GivesNewMeshKeysWhenAnExternalBufferChanges) {
    TempFolder folder;
    // GlbBuilder::triangle supplies both the JSON and the binary data; the binary data is moved
    // out into mesh.bin.
    test::GlbBuilder glb = test::GlbBuilder::triangle();
    writeFile(folder / "mesh.bin", glb.bin);
    // The one buffer now points at the external file by uri, and the GLB container carries no
    // binary chunk of its own.
    glb.gltf["buffers"] = {{{"byteLength", glb.bin.size()}, {"uri", "mesh.bin"}}};
    const auto file = folder / "model.glb";
    writeFile(file, test::GlbBuilder::container(glb.gltf.dump(), {}));

    const auto before = importModel(file);
    // Nine floats, 36 bytes, form the same triangle except that the second vertex moves from x = 1
    // to x = 2.
    std::vector<float> moved = {0, 0, 0, 2, 0, 0, 0, 1, 0};
    writeFile(folder / "mesh.bin", std::vector<uint8_t>(reinterpret_cast<uint8_t*>(moved.data()),
                                                        reinterpret_cast<uint8_t*>(moved.data()) + 36));
    // The write time is also moved, so the rewritten buffer cannot keep the time the cache saw at
    // the first import.
    test::shiftWriteTime(folder / "mesh.bin", 10);
    const auto after = importModel(file);
    EXPECT_NE(after->parts[0].mesh->key, before->parts[0].mesh->key);
    // Vertex positions stay as read; normalization shows up only in the part's transform, so the
    // raw 2 can be read back here.
    EXPECT_EQ(after->parts[0].mesh->vertices[1].position[0], 2.0f);
}

// Only .obj and .glb are accepted, in any letter case. A .gltf file, even one holding valid JSON,
// is refused, and so is a file with no extension.
TEST(ModelCache, DispatchesByExtensionInAnyCase) {
    TempFolder folder;
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    writeFile(folder / "MODEL.OBJ", triangle);
    writeFile(folder / "Model.Glb", test::GlbBuilder::triangle().build());
    writeFile(folder / "model.gltf", std::string("{}"));
    writeFile(folder / "model", triangle);
    EXPECT_EQ(importModel(folder / "MODEL.OBJ")->parts.size(), 1u);
    EXPECT_EQ(importModel(folder / "Model.Glb")->parts.size(), 1u);
    EXPECT_EQ(errorOf([&] { importModel(folder / "model.gltf"); }), "Import a static GLB or OBJ model");
    EXPECT_EQ(errorOf([&] { importModel(folder / "model"); }), "Import a static GLB or OBJ model");
    // The file's key comes first: a missing file is missing whatever its extension.
    EXPECT_EQ(errorOf([&] { importModel(folder / "model.fbx"); }),
              "Missing asset: " + (folder / "model.fbx").string());
}

TEST(ModelCache, EmptiesItselfWhenAMissFindsItFull) {
    TempFolder folder;
    // Every imported model is kept alive here, so a re-import can never get an equal pointer just
    // by reusing a freed address.
    std::vector<std::shared_ptr<const Model>> models;
    for (int i = 0; i < 33; ++i) {
        const auto file = folder / ("m" + std::to_string(i) + ".obj");
        // The third vertex differs from file to file, so no two files have the same contents.
        writeFile(file, "v 0 0 0\nv 1 0 0\nv 0 " + std::to_string(i + 1) + " 0\nf 1 2 3\n");
        models.push_back(importModel(file));
    }
    // Whatever the cache held before, 33 new models overflowed it at least once, and the last
    // overflow came after the first of them was stored.
    EXPECT_EQ(importModel(folder / "m32.obj"), models[32]);
    // m0 was dropped when the cache emptied, so importing it again builds a new model.
    EXPECT_NE(importModel(folder / "m0.obj"), models[0]);
}

// Builds unindexed points with zero normals and UVs and indices 0, 1, 2, …, so every three points
// form one triangle.
Mesh meshOf(std::vector<std::array<float, 3>> points) {
    Mesh mesh;
    for (const auto& p : points) mesh.vertices.push_back({{p[0], p[1], p[2]}, {0, 0, 0}, {0, 0}});
    for (uint32_t i = 0; i < points.size(); ++i) mesh.indices.push_back(i);
    return mesh;
}

// The box runs over x 1..3, y 1..2 and z 1..1.5. Its largest side is 2, so the scale is 0.5. Its
// centre is (2, 1.5, 1.25), so the translation is minus the centre times 0.5, which gives (-1,
// -0.75, -0.625).
TEST(NormalizeModel, CentresTheBoxAndScalesItsLargestSideToOne) {
    Model model;
    ModelPart part;
    part.mesh = std::make_shared<Mesh>(meshOf({{1, 1, 1}, {3, 2, 1.5f}, {1, 2, 1}}));
    model.parts.push_back(part);
    normalizeModel(model);
    const Matrix4& m = model.parts[0].transform;
    EXPECT_EQ(m[0], 0.5f);
    EXPECT_EQ(m[5], 0.5f);
    EXPECT_EQ(m[10], 0.5f);
    EXPECT_EQ(m[12], -1.0f);
    EXPECT_EQ(m[13], -0.75f);
    EXPECT_EQ(m[14], -0.625f);
}

TEST(NormalizeModel, RefusesModelsWithoutTrianglesOrSize) {
    Model empty;
    EXPECT_EQ(errorOf([&] { normalizeModel(empty); }), "Model has no triangles");
    Model pointsOnly;
    ModelPart part;
    Mesh mesh = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Without indices the mesh has positions but no triangles, and it is refused just like an
    // empty model.
    mesh.indices.clear();
    part.mesh = std::make_shared<Mesh>(mesh);
    pointsOnly.parts.push_back(part);
    EXPECT_EQ(errorOf([&] { normalizeModel(pointsOnly); }), "Model has no triangles");
    Model flat;
    // A box with sides of 1e-11 counts as having zero size, not as a tiny model to scale up.
    part.mesh = std::make_shared<Mesh>(meshOf({{0, 0, 0}, {1e-11f, 0, 0}, {0, 1e-11f, 0}}));
    flat.parts.push_back(part);
    EXPECT_EQ(errorOf([&] { normalizeModel(flat); }), "Model has zero size");
}

TEST(GenerateNormals, WeighsByAreaAndFallsBackForDegenerateTriangles) {
    // Three collinear points enclose no area, so every vertex falls back to the normal (0, 0, -1).
    Mesh degenerate = meshOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    generateNormals(degenerate);
    for (const Vertex& v : degenerate.vertices) {
        EXPECT_EQ(v.normal[0], 0.0f);
        EXPECT_EQ(v.normal[1], 0.0f);
        EXPECT_EQ(v.normal[2], -1.0f);
    }
    // A shared vertex of a large triangle facing +Z and a small one facing +X leans to +Z.
    Mesh fan = meshOf({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    fan.indices = {0, 1, 2, 0, 4, 5};
    generateNormals(fan);
    const float* n = fan.vertices[0].normal;
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-6f);
    EXPECT_GT(n[2], 0.99f);
    EXPECT_GT(n[0], 0.0f);
}

}  // namespace
}  // namespace qf
