/*
 * Imports OBJ files written into temporary folders and checks the models that result. It covers
 * vertex sharing per shape and material, part order, mesh keys, the Y flip and unit scale in each
 * transform, and MTL values mapped to colour, metallic and roughness. It also checks that textures
 * are resolved against the library's folder and decoded once, and that names are read in UTF-8 or
 * the system code page. Broken files must fail with their message, and the position, triangle and
 * polygon budgets must hold. The last test changes digits at random and requires every file to
 * either import or fail with a user-facing message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "AssetMessages.h"
#include "AssetTestSupport.h"
#include "assets/AssetKey.h"
#include "assets/ModelCache.h"
#include "assets/ObjBudget.h"

namespace qf {
namespace {

using test::encodeImage;
using test::errorOf;
using test::solidRgba;
using test::TempFolder;
using test::kQuadCube;
using test::writeFile;

std::filesystem::path resolved(const std::filesystem::path& path) {
    // Expected paths go through weakly_canonical, so they match the form the importer reports in
    // dependencies and in messages.
    return std::filesystem::weakly_canonical(path);
}

TEST(ObjImport, QuadCubeGivesTwentyFourVerticesAndThirtySixIndices) {
    TempFolder folder;
    const auto file = folder / "cube.obj";
    writeFile(file, std::string(kQuadCube));

    const auto model = importModel(file);
    ASSERT_EQ(model->parts.size(), 1u);
    const ModelPart& part = model->parts[0];
    // Each face's corners carry that face's own normal, so no vertex is shared between faces: 6 ×
    // 4 = 24. Each quad becomes two triangles: 6 × 2 × 3 = 36 indices.
    EXPECT_EQ(part.mesh->vertices.size(), 24u);
    EXPECT_EQ(part.mesh->indices.size(), 36u);
    // The suffix is the shape index and then the material id, with -1 for faces that have no
    // material.
    EXPECT_EQ(part.mesh->key, makeAssetKey(file) + ":0:-1");
    // Y flipped, then the 2-unit cube scaled into the unit cube.
    Matrix4 expected;
    // The cube sits at the origin, so the expected transform has no translation, only the 0.5
    // scale with y negated.
    expected[0] = 0.5f;
    expected[5] = -0.5f;
    expected[10] = 0.5f;
    EXPECT_EQ(part.transform, expected);
    // With no material, the part is white and opaque with roughness 0.5.
    EXPECT_EQ(part.color, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(part.roughness, 0.5f);
    EXPECT_EQ(model->dependencies, std::vector<std::filesystem::path>{file});
    EXPECT_TRUE(model->warnings.empty());
    for (const Vertex& v : part.mesh->vertices) {
        // For a unit normal, the sum of its absolute components is 1 only when it points along an
        // axis, as the cube's face normals do.
        EXPECT_EQ(std::fabs(v.normal[0]) + std::fabs(v.normal[1]) + std::fabs(v.normal[2]), 1.0f);
    }
}

TEST(ObjImport, GroupsFacesByMaterialAndResolvesTexturesAgainstTheLibraryFolder) {
    TempFolder folder;
    writeFile(folder / "mtl" / "a.mtl", std::string(R"(newmtl red
Kd 1 0 0
d 0.5
Pm 2
map_Kd textures/wood.png
newmtl blue
Kd 0 0 1
map_Kd textures/wood.png
)"));
    writeFile(folder / "mtl" / "textures" / "wood.png", encodeImage(2, 2, solidRgba(2, 2, 9, 8, 7)));
    const auto file = folder / "scene.obj";
    // The first face comes before any usemtl and has no material. Blue's corners all use vt 1.
    // Red's third corner has no vt.
    writeFile(file, std::string(R"(mtllib mtl/a.mtl
v 0 0 0
v 1 0 0
v 0 1 0
vt 0.25 0.75
f 1 2 3
usemtl blue
f 1/1 2/1 3/1
usemtl red
f 1/1 2/1 3
)"));

    const auto model = importModel(file);
    ASSERT_EQ(model->parts.size(), 3u);
    const std::string key = makeAssetKey(file);
    const auto texture = resolved(folder / "mtl" / "textures" / "wood.png");
    // The texture is listed once for each material that names it, even though it is decoded only
    // once.
    EXPECT_EQ(model->dependencies,
              (std::vector<std::filesystem::path>{file, resolved(folder / "mtl" / "a.mtl"),
                                                  texture, texture}));
    // Ascending material id: none, red, blue.
    const ModelPart& plain = model->parts[0];
    const ModelPart& red = model->parts[1];
    const ModelPart& blue = model->parts[2];
    EXPECT_EQ(plain.mesh->key.substr(plain.mesh->key.size() - 5), ":0:-1");
    // Red is defined first in the library, so it has id 0; blue has id 1.
    EXPECT_EQ(red.mesh->key.substr(red.mesh->key.size() - 4), ":0:0");
    EXPECT_EQ(blue.mesh->key.substr(blue.mesh->key.size() - 4), ":0:1");
    EXPECT_EQ(plain.texture, nullptr);
    // Kd gives the RGB and d gives the alpha.
    EXPECT_EQ(red.color, (std::array<float, 4>{1, 0, 0, 0.5f}));
    // Pm 2 comes out as metallic 1.0, so values above 1 end at 1.
    EXPECT_EQ(red.metallic, 1.0f);
    ASSERT_NE(red.texture, nullptr);
    EXPECT_EQ(red.texture, blue.texture);  // decoded once
    EXPECT_EQ(red.texture->width, 2u);

    // A corner with a texture coordinate stores 1 - v; one without gets (0, 0).
    EXPECT_EQ(blue.mesh->vertices[0].uv[0], 0.25f);
    // vt 0.25 0.75 stores v as 1 - 0.75 = 0.25.
    EXPECT_EQ(blue.mesh->vertices[0].uv[1], 0.25f);
    ASSERT_EQ(red.mesh->vertices.size(), 3u);
    EXPECT_EQ(red.mesh->vertices[2].uv[0], 0.0f);
    EXPECT_EQ(red.mesh->vertices[2].uv[1], 0.0f);
}

// Equal corners share a vertex within one group (one shape, one material) only.
TEST(ObjImport, SharesVerticesWithinAGroupOnly) {
    TempFolder folder;
    writeFile(folder / "m.mtl", std::string("newmtl a\nnewmtl b\n"));
    writeFile(folder / "s.obj", std::string(R"(mtllib m.mtl
v 0 0 0
v 1 0 0
v 0 1 0
v 1 1 0
o first
usemtl a
f 1 2 3
usemtl b
f 1 2 3
usemtl a
f 2 4 3
o second
usemtl a
f 2 4 3
f 1 2 4
)"));
    const auto model = importModel(folder / "s.obj");
    ASSERT_EQ(model->parts.size(), 3u);
    const Mesh& firstA = *model->parts[0].mesh;
    const Mesh& firstB = *model->parts[1].mesh;
    const Mesh& secondA = *model->parts[2].mesh;
    EXPECT_EQ(firstA.vertices.size(), 4u);
    // Shape first, material a: faces 1 2 3 and 2 4 3 share positions 2 and 3, giving 4 vertices
    // and indices 0 1 2 1 3 2.
    EXPECT_EQ(firstA.indices, (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_EQ(firstB.vertices.size(), 3u);
    // Material b in the same shape names the same positions but gets its own three vertices.
    EXPECT_EQ(firstB.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(secondA.vertices.size(), 4u);
    // Shape second starts afresh, and vertices appear in the order first met: position 2 → 0, 4 →
    // 1, 3 → 2, 1 → 3. Faces 2 4 3 and 1 2 4 therefore index 0 1 2 3 0 1.
    EXPECT_EQ(secondA.indices, (std::vector<uint32_t>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(secondA.vertices[3].position[0], 0.0f);  // position 1, made in this shape
    EXPECT_EQ(secondA.vertices[0].position[0], 1.0f);
}

// One position named with forty normals: its vertices outgrow the chain kept per position,
// and every corner named again still finds its vertex.
TEST(ObjImport, FindsTheVerticesOfAPositionNamedWithManyNormals) {
    TempFolder folder;
    std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // Normal n is (0, n, 1), which is not unit length; the final loop reads n back, so given
    // normals are stored unscaled.
    for (int n = 1; n <= 40; ++n) obj += "vn 0 " + std::to_string(n) + " 1\n";
    for (int pass = 0; pass < 2; ++pass) {
        for (int n = 1; n <= 40; ++n) obj += "f 1//" + std::to_string(n) + " 2//1 3//1\n";
    }
    writeFile(folder / "many.obj", obj);
    const auto model = importModel(folder / "many.obj");
    ASSERT_EQ(model->parts.size(), 1u);
    const Mesh& mesh = *model->parts[0].mesh;
    // 40 vertices for position 1, one per normal, plus one each for positions 2 and 3 with normal
    // 1, make 42.
    EXPECT_EQ(mesh.vertices.size(), 42u);
    // 80 faces of 3 corners each.
    ASSERT_EQ(mesh.indices.size(), 240u);
    for (size_t corner = 0; corner < 120; ++corner) {
        // In the second pass, each corner must reuse the vertex the first pass made for it.
        EXPECT_EQ(mesh.indices[corner + 120], mesh.indices[corner]) << corner;
    }
    for (int n = 1; n <= 40; ++n) {
        // The first corner of face n is position 1 with normal n.
        EXPECT_EQ(mesh.vertices[mesh.indices[3 * (n - 1)]].normal[1], float(n));
    }
}

TEST(ObjImport, MapsShininessAndRoughnessWithoutNaN) {
    struct Case {
        const char* values;
        float roughness;
    };
    // The table fits sqrt(2 / (Ns + 2)) held between 0.045 and 1: Ns 1 gives sqrt(2/3) and Ns 98
    // gives sqrt(2/100). Ns 100000 falls below 0.045. Ns -2 divides by zero and Ns -5 takes the
    // root of a negative; both are expected to give 1, not NaN. A given Pr, such as 0.7 next to Ns
    // 1, is used directly within the same bounds.
    const Case cases[] = {
        {"Pr 0\nNs 0", 1.0f},           {"Ns 1", std::sqrt(2.0f / 3.0f)},
        {"Pr 0.01", 0.045f},            {"Pr 0.7\nNs 1", 0.7f},
        {"Pr 5", 1.0f},                 {"Ns 98", std::sqrt(0.02f)},
        {"Ns 100000", 0.045f},          {"Ns -1", 1.0f},
        {"Ns -2", 1.0f},                {"Ns -5", 1.0f},
    };
    TempFolder folder;
    std::ostringstream mtl, obj;
    obj << "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // One material per case, each defined in file order with one face of its own, so part i
    // belongs to case i.
    for (size_t i = 0; i < std::size(cases); ++i) {
        mtl << "newmtl m" << i << "\n" << cases[i].values << "\n";
        obj << "usemtl m" << i << "\nf 1 2 3\n";
    }
    writeFile(folder / "m.mtl", mtl.str());
    writeFile(folder / "m.obj", obj.str());

    const auto model = importModel(folder / "m.obj");
    ASSERT_EQ(model->parts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // EXPECT_FLOAT_EQ allows for the last bits of the square roots.
        EXPECT_FLOAT_EQ(model->parts[i].roughness, cases[i].roughness) << cases[i].values;
    }
}

TEST(ObjImport, GeneratesEveryNormalOfAGroupWhereOneCornerLacksOne) {
    TempFolder folder;
    // The triangles run counterclockwise in z = 0. The second face has no normals, so the whole
    // group gets generated normals of (0, 0, 1), and the given (1, 0, 0) is dropped.
    writeFile(folder / "n.obj", std::string(R"(v 0 0 0
v 1 0 0
v 0 1 0
v 1 1 0
vn 1 0 0
f 1//1 2//1 3//1
f 2 4 3
)"));
    const auto model = importModel(folder / "n.obj");
    ASSERT_EQ(model->parts.size(), 1u);
    for (const Vertex& v : model->parts[0].mesh->vertices) {
        EXPECT_EQ(v.normal[0], 0.0f);
        EXPECT_EQ(v.normal[1], 0.0f);
        EXPECT_EQ(v.normal[2], 1.0f);
    }
}

TEST(ObjImport, WarnsOnceForAnUnknownMaterial) {
    TempFolder folder;
    writeFile(folder / "m.mtl", std::string("newmtl known\n"));
    writeFile(folder / "w.obj", std::string("mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                                            "usemtl unknown\nf 1 2 3\nusemtl known\nf 1 2 3\n"));
    const auto model = importModel(folder / "w.obj");
    ASSERT_EQ(model->warnings.size(), 1u);
    // The faces under the unknown name still become a part of their own, so the model has two
    // parts.
    EXPECT_NE(model->warnings[0].find("unknown"), std::string::npos) << model->warnings[0];
    EXPECT_EQ(model->parts.size(), 2u);
}

// An OBJ exported on Windows names its files in the system's code page ("café" in
// Windows-1252 is "caf\xE9"); one exported elsewhere in UTF-8. Both reach the same files.
TEST(ObjImport, ReadsNamesInUtf8OrTheSystemCodePage) {
    TempFolder folder;
    // The library names its texture by the code-page byte \xe9, while the files are created under
    // wide names.
    writeFile(folder / L"caf\u00e9.mtl", std::string("newmtl m\nmap_Kd caf\xe9.png\n"));
    writeFile(folder / L"caf\u00e9.png", encodeImage(2, 2, solidRgba(2, 2, 1, 2, 3)));
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n";
    const std::pair<const char*, std::string> files[] = {
        {"code page", "mtllib caf\xe9.mtl\n" + triangle},
        {"UTF-8", "mtllib caf\xc3\xa9.mtl\n" + triangle},
    };
    for (const auto& [name, obj] : files) {
        SCOPED_TRACE(name);
        // Each encoding gets its own OBJ file, so the second import cannot reuse the first one's
        // cached model.
        const auto file = folder / (std::string(name) == "UTF-8" ? "utf8.obj" : "ansi.obj");
        writeFile(file, obj);
        const auto model = importModel(file);
        // The dependencies are the OBJ, its library and the texture, in that order.
        ASSERT_EQ(model->dependencies.size(), 3u);
        EXPECT_EQ(model->dependencies[1], resolved(folder / L"caf\u00e9.mtl"));
        EXPECT_EQ(model->dependencies[2], resolved(folder / L"caf\u00e9.png"));
        ASSERT_NE(model->parts[0].texture, nullptr);
    }
    writeFile(folder / "gone.obj", "mtllib gon\xe9.mtl\n" + triangle);
    // A name that matches no file is still decoded, and the message shows the wide path.
    EXPECT_EQ(errorOf([&] { importModel(folder / "gone.obj"); }),
              "Missing asset: " + resolved(folder / L"gon\u00e9.mtl").string());
}

// Exporters write "mtllib My Model.mtl" for a model saved as "My Model.obj"; the parser splits
// the line at its blanks. Where the split name is no file the whole text is the one library;
// a line that lists several libraries is read as the parser splits it.
TEST(ObjImport, ReadsAnMtllibLineWithBlanksAsOneNameWhereTheSplitNamesAreNoFiles) {
    TempFolder folder;
    writeFile(folder / "My Model.mtl", std::string("newmtl m\nKd 1 0 0\n"));
    writeFile(folder / "sub" / "Old Model.mtl", std::string("newmtl m\nKd 0 1 0\n"));
    writeFile(folder / "a.mtl", std::string("newmtl m\nKd 0 0 1\n"));
    writeFile(folder / "b.mtl", std::string("newmtl m\nKd 1 1 0\n"));
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n";
    struct Case {
        const char* name;
        std::string obj;
        std::filesystem::path library;  // read, or else named missing
        float red, green, blue;
    };
    // For every case here the material is named m, so the colour shows which library was read.
    const Case read[] = {
        {"blanks in the name", "mtllib My Model.mtl\n" + triangle, "My Model.mtl", 1, 0, 0},
        {"blanks around it, CR LF", "mtllib \t My Model.mtl \t\r\n" + triangle, "My Model.mtl", 1, 0, 0},
        {"lone CR line ends", "# exported\rmtllib My Model.mtl\r" + triangle, "My Model.mtl", 1, 0, 0},
        {"in a folder", "mtllib sub\\Old Model.mtl\n" + triangle, "sub/Old Model.mtl", 0, 1, 0},
        {"several libraries", "mtllib a.mtl b.mtl\n" + triangle, "a.mtl", 0, 0, 1},
    };
    for (size_t i = 0; i < std::size(read); ++i) {
        const Case& c = read[i];
        SCOPED_TRACE(c.name);
        const auto file = folder / ("read" + std::to_string(i) + ".obj");
        writeFile(file, c.obj);
        std::shared_ptr<const Model> model;
        // errorOf gives "(no error)" when nothing throws, so an unexpected failure shows its
        // message here.
        EXPECT_EQ(errorOf([&] { model = importModel(file); }), "(no error)");
        // After a reported failure there is no model, and dereferencing it would crash the test.
        if (!model) continue;
        ASSERT_GE(model->dependencies.size(), 2u);
        EXPECT_EQ(model->dependencies[1], resolved(folder / c.library));
        ASSERT_EQ(model->parts.size(), 1u);
        EXPECT_EQ(model->parts[0].color, (std::array<float, 4>{c.red, c.green, c.blue, 1}));
    }

    // The message names the name the line more likely meant: a split name of a library of
    // its own, otherwise the whole text.
    const std::pair<std::string, std::filesystem::path> missing[] = {
        {"mtllib Gone Model.mtl\n", "Gone Model.mtl"},
        {"mtllib gone.mtl b.mtl\n", "gone.mtl"},
        {"mtllib gone.MTL other.mtl\n", "gone.MTL"},
    };
    // Each split name in the last two lines ends in an .mtl extension, in any letter case, and the
    // first of them is named. In the first line only the last piece has such an extension, so the
    // whole text is named.
    for (const auto& [line, library] : missing) {
        SCOPED_TRACE(line);
        writeFile(folder / "missing.obj", line + triangle);
        EXPECT_EQ(errorOf([&] { importModel(folder / "missing.obj"); }),
                  "Missing asset: " + resolved(folder / library).string());
    }
}

TEST(ObjImport, RefusesBrokenFilesWithTheirMessage) {
    struct Case {
        const char* name;
        std::string obj;
        std::string mtl;
        std::string error;  // a prefix for "Invalid OBJ: "
    };
    TempFolder folder;
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const Case cases[] = {
        {"position", triangle + "f 1 2 4\n", "", "OBJ vertex index is out of range"},
        {"normal", triangle + "vn 0 0 1\nf 1//1 2//2 3//1\n", "", "OBJ normal index is out of range"},
        {"uv", triangle + "vt 0 0\nf 1/1 2/1 3/2\n", "", "OBJ UV index is out of range"},
        {"zero index", triangle + "f 0 1 2\n", "", "Invalid OBJ: "},
        {"missing library", "mtllib gone.mtl\n" + triangle + "f 1 2 3\n", "",
         "Missing asset: " + resolved(folder / "gone.mtl").string()},
        {"remote texture", "mtllib t.mtl\n" + triangle + "usemtl t\nf 1 2 3\n",
         "newmtl t\nmap_Kd http://example.com/t.png\n",
         "Package external model textures as local files"},
        {"missing texture", "mtllib t.mtl\n" + triangle + "usemtl t\nf 1 2 3\n",
         "newmtl t\nmap_Kd t.png\n", "Missing asset: " + resolved(folder / "t.png").string()},
        {"no faces", triangle, "", "Model has no triangles"},
        {"one point", "v 1 1 1\nf 1 1 1\n", "", "Model has zero size"},
        {"infinite", "v 0 0 0\nv 1e99 0 0\nv 0 1 0\nf 1 2 3\n", "", "Model has non-finite coordinates"},
        // Material b's group holds the first wrong corner of the file; a's is met first when
        // the groups are built in material order.
        {"first wrong corner", "mtllib t.mtl\n" + triangle + "vt 0 0\nvn 0 0 1\nusemtl b\nf 1 2 3\n" +
                                   "f 1/2 2 3\nusemtl a\nf 1//2 2 3\n",
         "newmtl a\nnewmtl b\n", "OBJ UV index is out of range"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto file = folder / ("case" + std::to_string(i) + ".obj");
        writeFile(file, c.obj);
        // Every case that uses a library names t.mtl, which is rewritten before the import.
        if (!c.mtl.empty()) writeFile(folder / "t.mtl", c.mtl);
        const std::string message = errorOf([&] { importModel(file); });
        // Only the start of each message is compared, so "Invalid OBJ: " matches whatever detail
        // follows it.
        EXPECT_EQ(message.substr(0, c.error.size()), c.error) << message;
    }
}

TEST(ObjImport, RefusesPolygonsTooLargeToTriangulate) {
    TempFolder folder;
    std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int face = 0; face < 2; ++face) {
        obj += "f";
        // Each face counts 11586² = 134,235,396 polygon work, or 268,470,792 for the two together.
        for (int corner = 0; corner < 11586; ++corner) obj += " " + std::to_string(corner % 3 + 1);
        obj += "\n";
    }
    writeFile(folder / "huge.obj", obj);
    EXPECT_EQ(errorOf([&] { importModel(folder / "huge.obj"); }),
              "OBJ polygons are too large to triangulate. Export triangles or quads");
    // The budget is the message even where the parser meets another problem first, in text
    // read well before the polygons.
    std::string filler;
    // 200,000 comment lines put 2,000,000 bytes between the early problem and the polygons.
    for (int line = 0; line < 200000; ++line) filler += "# nothing\n";
    // Without the budget, a missing library and a zero face index would each fail on their own.
    for (const std::string& problem : {"mtllib gone.mtl\n", "v 0 0 0\nf 0 1 2\n"}) {
        writeFile(folder / "first.obj", problem + filler + obj);
        EXPECT_EQ(errorOf([&] { importModel(folder / "first.obj"); }),
                  "OBJ polygons are too large to triangulate. Export triangles or quads");
    }
}

// Faces of 16 corners, written with tabs, carriage returns and leading blanks as well as
// plain, make 14 triangles each; the last few faces are triangles.
std::string facesOfTriangles(uint64_t triangles) {
    // A comment holding "f", a "fo" line, a vt and a vn must count toward no triangles.
    std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\n# f 1 2 3\nfo 1 2 3\nvt 0 0\nvn 0 0 1\n";
    obj.reserve(triangles / 14 * 40 + 1000);
    // 16 corners give 14 triangles.
    const std::string plain = "f 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1\n";
    // Leading blanks, a tab after the f, a double space and a trailing blank before CR LF still
    // make 16 corners.
    const std::string spaced = "  f\t1 2\t3 1  2 3 1 2 3 1 2 3 1 2 3 1 \r\n";
    uint64_t made = 0;
    // 14-triangle faces are added while they fit, then single triangles. For 12,000,000 that is
    // 857,142 faces, or 11,999,988 triangles, plus 12 triangles.
    for (uint64_t face = 0; made + 14 <= triangles; ++face, made += 14) obj += face % 2 ? spaced : plain;
    for (; made < triangles; ++made) obj += "f 1 2 3\n";
    return obj;
}

TEST(ObjImport, HoldsToTwelveMillionTriangles) {
    const std::string atLimit = facesOfTriangles(12000000);
    // checkObjBudget judges the bytes directly, without writing or importing a file.
    EXPECT_EQ(errorOf([&] { checkObjBudget(std::vector<uint8_t>(atLimit.begin(), atLimit.end())); }),
              "(no error)");
    const std::string over = facesOfTriangles(12000001);
    EXPECT_EQ(errorOf([&] { checkObjBudget(std::vector<uint8_t>(over.begin(), over.end())); }),
              "OBJ model exceeds 12 million triangles");

    TempFolder folder;
    writeFile(folder / "over.obj", over);
    // A full import stops with the same message that checkObjBudget gives.
    EXPECT_EQ(errorOf([&] { importModel(folder / "over.obj"); }),
              "OBJ model exceeds 12 million triangles");
}

TEST(ObjImport, HoldsToThreeMillionSourcePositions) {
    TempFolder folder;
    std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
    obj.reserve(3000001 * 8 + 16);
    // Together with the three positions above, this makes exactly 3,000,000 positions, each on an
    // 8-byte line.
    for (int i = 3; i < 3000000; ++i) obj += "v 0 0 0\n";
    writeFile(folder / "limit.obj", obj + "f 1 2 3\n");
    // Exactly at the limit the file still imports.
    EXPECT_EQ(importModel(folder / "limit.obj")->parts.size(), 1u);
    // One more position makes 3,000,001, which is refused.
    writeFile(folder / "over.obj", obj + "v 0 0 0\nf 1 2 3\n");
    EXPECT_EQ(errorOf([&] { importModel(folder / "over.obj"); }),
              "OBJ exceeds 3 million source vertices");
}

// Indices, counts and names changed at random: each file imports or is refused with one of
// the messages a user may see.
TEST(ObjImport, SurvivesRandomlyChangedNumbers) {
    TempFolder folder;
    writeFile(folder / "m1.mtl", std::string("newmtl m1\nKd 1 1 1\nmap_Kd t1.png\n"));
    writeFile(folder / "t1.png", encodeImage(2, 2, solidRgba(2, 2, 1, 2, 3)));
    // The cube is extended with UVs, a face that names UVs and normals, and a five-corner face, so
    // more of the numbers being changed are indices.
    const std::string obj = std::string("mtllib m1.mtl\n") + kQuadCube +
                            "vt 0 0\nvt 1 1\nusemtl m1\nf 1/1/1 2/2/2 3/1/3\nf 4 5 6 7 8\n";
    int imported = 0;
    for (uint32_t round = 0; round < 300; ++round) {
        // Each round writes its own file, so the cache cannot return an earlier round's model.
        const auto file = folder / ("changed" + std::to_string(round) + ".obj");
        writeFile(file, test::withChangedDigits(obj, round));
        const auto outcome = test::tryLoad([&] { importModel(file); });
        imported += outcome.loaded;
        EXPECT_EQ(outcome.problem, "") << "round " << round;
    }
    // At least one changed file must still import, so the rounds are not all failures.
    EXPECT_GT(imported, 0);
}

}  // namespace
}  // namespace qf
