/*
 * Tests importModel on GLB files assembled with GlbBuilder: node placement, attribute decoding,
 * materials, warnings, embedded and external textures and buffers, and the limits and messages for
 * broken or oversized input. The GlbImport fixture writes every file under a fresh numbered name
 * in a temporary folder, so each import reads new bytes. Importing an unchanged file again gives
 * back the same model object, as HoldsTo256BuffersAnd1024Images shows. Most tests edit a
 * GlbBuilder::triangle, then either import it and inspect the parts or compare the exception's
 * text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "AssetMessages.h"
#include "AssetTestSupport.h"
#include "GlbBuilder.h"
#include "assets/AssetKey.h"
#include "assets/ModelCache.h"

namespace qf {
namespace {

using nlohmann::json;
using test::errorOf;
using test::GlbBuilder;
using test::TempFolder;
using test::writeFile;

class GlbImport : public ::testing::Test {
protected:
    // With no name given, files are numbered model1.glb, model2.glb and so on by the files
    // counter.
    std::filesystem::path write(const std::vector<uint8_t>& glb, const std::string& name = "") {
        const auto file = folder / (name.empty() ? "model" + std::to_string(++files) + ".glb" : name);
        writeFile(file, glb);
        return file;
    }
    std::shared_ptr<const Model> import(const GlbBuilder& glb) { return importModel(write(glb.build())); }
    // Writes the bytes and returns the text of whatever importModel throws.
    std::string error(const std::vector<uint8_t>& glb) {
        const auto file = write(glb);
        return errorOf([&] { importModel(file); });
    }
    std::string error(const GlbBuilder& glb) { return error(glb.build()); }

    TempFolder folder;
    int files = 0;
};

// memcpy reads the four bytes without an aligned access; the value is in host byte order.
uint32_t readUint32(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

void setUint32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    std::memcpy(&bytes[offset], &value, 4);
}

// A GLB header that claims a total length of 20 and a JSON chunk of jsonLength bytes, with no
// chunk data after it.
std::vector<uint8_t> header(uint32_t jsonLength) {
    std::vector<uint8_t> bytes = {'g', 'l', 'T', 'F', 2, 0, 0, 0, 20, 0, 0, 0};
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(jsonLength >> (8 * i)));
    bytes.insert(bytes.end(), {'J', 'S', 'O', 'N'});
    return bytes;
}

TEST_F(GlbImport, ImportsATriangleFlippedAndNormalised) {
    const auto file = write(GlbBuilder::triangle().build());
    const auto model = importModel(file);
    ASSERT_EQ(model->parts.size(), 1u);
    const ModelPart& part = model->parts[0];
    // A mesh key is the file's asset key, then mesh index and primitive index.
    EXPECT_EQ(part.mesh->key, makeAssetKey(file) + ":mesh:0:0");
    ASSERT_EQ(part.mesh->vertices.size(), 3u);
    EXPECT_EQ(part.mesh->indices, (std::vector<uint32_t>{0, 1, 2}));
    // The triangle has no NORMAL attribute and lies in the XY plane, so each generated normal is
    // +z.
    for (const Vertex& v : part.mesh->vertices) EXPECT_EQ(v.normal[2], 1.0f);  // generated
    // Y flipped, scaled by 1 and centred: (1, 0, 0) lands on (0.5, 0.5, 0).
    EXPECT_EQ(part.transform[0], 1.0f);
    // transform[5] of -1 is the Y flip; elements 12 and 13 hold the translation that centres the
    // model.
    EXPECT_EQ(part.transform[5], -1.0f);
    EXPECT_EQ(part.transform[12], -0.5f);
    EXPECT_EQ(part.transform[13], 0.5f);
    EXPECT_EQ(part.roughness, 0.5f);  // no material: the defaults
    EXPECT_EQ(part.metallic, 0.0f);
    // With nothing external, the only dependency is the file itself.
    EXPECT_EQ(model->dependencies, std::vector<std::filesystem::path>{file});
    EXPECT_TRUE(model->warnings.empty());
}

TEST_F(GlbImport, PlacesEachInstanceOfAMeshByItsNode) {
    GlbBuilder glb = GlbBuilder::triangle();
    // The second instance is shifted by 2 along x, so the instances span x from 0 to 3.
    // Normalising that width of 3 to 1 turns the shift into 2/3.
    glb.addNode({{"mesh", 0}, {"translation", {2, 0, 0}}});
    // This node is in no scene but is still imported. Its identity transform places it like node
    // 0.
    glb.addNode({{"mesh", 0}, {"scale", {1, 1, 1}}, {"rotation", {0, 0, 0, 1}}});  // in no scene
    glb.gltf["scenes"] = {{{"nodes", {0, 1}}}};
    const auto model = import(glb);
    ASSERT_EQ(model->parts.size(), 3u);
    EXPECT_EQ(model->parts[0].mesh->key, model->parts[1].mesh->key);
    // Instances share one Mesh object, so the geometry is held once.
    EXPECT_EQ(model->parts[0].mesh, model->parts[1].mesh);  // one mesh for every instance
    EXPECT_EQ(model->parts[2].mesh, model->parts[0].mesh);
    EXPECT_FLOAT_EQ(model->parts[1].transform[12] - model->parts[0].transform[12], 2.0f / 3.0f);
    EXPECT_EQ(model->parts[2].transform, model->parts[0].transform);
}

// Each case's nodes come first, then a node that carries the same mesh untransformed: the
// case's part over that reference part leaves the node's world transform.
TEST_F(GlbImport, PlacesNodesByTheirWorldTransform) {
    const float h = std::sqrt(0.5f);  // a quarter turn about z: x goes to y
    struct Case {
        const char* name;
        json nodes;
        std::array<float, 16> world;  // rows; a point (x, y, z, 1) times the matrix
    };
    const Case cases[] = {
        {"scale, then rotation, then translation",
         {{{"mesh", 0}, {"scale", {2, 1, 1}}, {"rotation", {0, 0, h, h}}, {"translation", {5, 0, 0}}}},
         {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1}},
        {"a node, then its parent, then its grandparent",
         {{{"children", {1}}, {"translation", {0, 0, 3}}},
          {{"children", {2}}, {"rotation", {0, 0, h, h}}},
          {{"mesh", 0}, {"translation", {1, 0, 0}}}},
         {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 3, 1}},
        {"a matrix, stored column by column",
         {{{"mesh", 0}, {"matrix", {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1}}}},
         {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1}},
        {"rotation and translation under a matrix parent",
         {{{"children", {1}}, {"matrix", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 5, 1}}},
          {{"mesh", 0}, {"rotation", {0, 0, h, h}}, {"translation", {1, 0, 0}}}},
         {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 2, 0, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlbBuilder glb;
        // The case's nodes replace the node list. The reference node carrying mesh 0 is appended
        // after them and becomes the last part.
        glb.addMesh({{"POSITION", glb.trianglePositions()}});
        glb.gltf["nodes"] = c.nodes;
        glb.addNode({{"mesh", 0}});
        const auto model = import(glb);
        ASSERT_EQ(model->parts.size(), 2u);
        // Both parts carry the same normalisation. Multiplying by the inverse of the reference
        // part's transform cancels it and leaves the case node's world transform.
        const Matrix4 world = model->parts[0].transform * invertTransform(model->parts[1].transform);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(world[i], c.world[i], 1e-4f) << "element " << i;
    }
}

TEST_F(GlbImport, ReadsNarrowIndicesAndNormalisedComponents) {
    GlbBuilder glb;
    // Unsigned shorts at stride 8: each element's three components take 6 bytes and 2 bytes pad
    // it, 24 bytes for three elements.
    const std::vector<uint16_t> positions = {0, 0, 0, 0, 65535, 0, 0, 0, 0, 65535, 0, 0};  // padded
    const int position = glb.addAccessor(glb.addView(positions.data(), 24, 8), test::kUnsignedShort,
                                         3, "VEC3");
    glb.gltf["accessors"][position]["normalized"] = true;
    const std::vector<uint8_t> uvs = {0, 255, 255, 0, 51, 102};
    // Normalised unsigned bytes: 255 reads as 1, while 51 and 102 over 255 give 0.2 and 0.4.
    const int uv = glb.addAccessor(glb.addView(uvs.data(), uvs.size()), 5121, 3, "VEC2");
    glb.gltf["accessors"][uv]["normalized"] = true;
    const std::vector<uint8_t> bytes = {2, 1, 0};
    // Indices stored as single bytes here, and as unsigned shorts below; both come out as 32-bit
    // indices.
    const int narrow = glb.addAccessor(glb.addView(bytes.data(), 3), 5121, 3, "SCALAR");
    const std::vector<uint16_t> shorts = {0, 2, 1};
    const int wide = glb.addAccessor(glb.addView(shorts.data(), 6), test::kUnsignedShort, 3, "SCALAR");
    glb.addNode({{"mesh", glb.addMesh({{"POSITION", position}, {"TEXCOORD_0", uv}}, narrow)}});
    glb.addNode({{"mesh", glb.addMesh({{"POSITION", position}}, wide)}});

    const auto model = import(glb);
    ASSERT_EQ(model->parts.size(), 2u);
    const Mesh& mesh = *model->parts[0].mesh;
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(model->parts[1].mesh->indices, (std::vector<uint32_t>{0, 2, 1}));
    // 65535 normalised is exactly 1.
    EXPECT_EQ(mesh.vertices[1].position[0], 1.0f);
    EXPECT_EQ(mesh.vertices[2].position[1], 1.0f);
    EXPECT_EQ(mesh.vertices[0].uv[1], 1.0f);  // as stored, not flipped
    EXPECT_EQ(mesh.vertices[2].uv[0], 0.2f);
    EXPECT_EQ(mesh.vertices[2].uv[1], 0.4f);

    // A normalised signed byte of -128 is -1, not below it.
    GlbBuilder signedNormals = GlbBuilder::triangle();
    // -128 and -127 both read as -1, and 127 reads as 1.
    const std::vector<int8_t> normals = {0, 0, -128, 0, -127, 0, 127, 0, 0};
    const int normal = signedNormals.addAccessor(signedNormals.addView(normals.data(), 9), test::kByte,
                                                 3, "VEC3");
    signedNormals.gltf["accessors"][normal]["normalized"] = true;
    signedNormals.gltf["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = normal;
    const Mesh& read = *import(signedNormals)->parts[0].mesh;
    EXPECT_EQ(read.vertices[0].normal[2], -1.0f);
    EXPECT_EQ(read.vertices[1].normal[1], -1.0f);
    EXPECT_EQ(read.vertices[2].normal[0], 1.0f);
}

TEST_F(GlbImport, WalksNodeChainsOfUpTo128Nodes) {
    // A chain of 128 nodes imports, while 129 nodes are refused with the hierarchy message.
    for (int length : {128, 129}) {
        GlbBuilder glb = GlbBuilder::triangle();
        // Each new node is the parent of the one before, so the chain grows one level per node,
        // with the mesh at its deepest end.
        for (int node = 1; node < length; ++node) {
            glb.addNode({{"children", {node - 1}}, {"translation", {0, 0, 1}}});
        }
        if (length == 128) {
            const auto model = import(glb);
            EXPECT_EQ(model->parts.size(), 1u);
        } else {
            EXPECT_EQ(error(glb), "GLB node hierarchy is cyclic or too deep");
        }
    }
}

TEST_F(GlbImport, MapsMaterials) {
    GlbBuilder glb;
    const int positions = glb.trianglePositions();
    glb.gltf["materials"] = {
        {{"pbrMetallicRoughness", {{"roughnessFactor", 0}}}},
        {{"pbrMetallicRoughness", {{"roughnessFactor", 3}, {"metallicFactor", 0.25},
                                   {"baseColorFactor", {0.5, 0.25, 1, 0.75}}}}},
        {{"alphaMode", "MASK"}},
        {{"alphaMode", "BLEND"}, {"alphaCutoff", 0.9},
         {"extensions", {{"KHR_materials_unlit", json::object()}}}},
    };
    for (int material = 0; material < 4; ++material) {
        glb.addNode({{"mesh", glb.addMesh({{"POSITION", positions}}, -1, material)}});
    }
    const auto model = import(glb);
    ASSERT_EQ(model->parts.size(), 4u);
    // A roughness factor of 0 reads as 0.045, while a factor of 3 is kept, so only the low end is
    // raised.
    EXPECT_EQ(model->parts[0].roughness, 0.045f);
    EXPECT_EQ(model->parts[0].metallic, 1.0f);  // glTF's default factor
    EXPECT_EQ(model->parts[1].roughness, 3.0f);
    EXPECT_EQ(model->parts[1].metallic, 0.25f);
    EXPECT_EQ(model->parts[1].color, (std::array<float, 4>{0.5f, 0.25f, 1, 0.75f}));
    // MASK without a cutoff uses 0.5. BLEND reads as a cutoff of 0, although 0.9 is given.
    EXPECT_EQ(model->parts[2].alphaCutoff, 0.5f);
    EXPECT_EQ(model->parts[2].unlit, 0.0f);
    EXPECT_EQ(model->parts[3].alphaCutoff, 0.0f);
    EXPECT_EQ(model->parts[3].unlit, 1.0f);
    EXPECT_TRUE(model->warnings.empty());
}

TEST_F(GlbImport, CollectsWarnings) {
    GlbBuilder glb = GlbBuilder::triangle();
    // Warnings come in node order. The texture warning appears once for each part that uses the
    // normal-mapped material, and the two extension materials give one lobe warning between them.
    glb.gltf["animations"] = json::array({json::object()});
    glb.gltf["textures"] = {json::object()};
    glb.gltf["materials"] = {
        {{"normalTexture", {{"index", 0}}}},
        {{"extensions", {{"KHR_materials_clearcoat", json::object()}}}},
        {{"extensions", {{"KHR_materials_ior", json::object()}}}},
    };
    // Reuses the triangle's position accessor, so the new meshes share its data.
    const int positions = glb.gltf["meshes"][0]["primitives"][0]["attributes"]["POSITION"];
    for (int material = 0; material < 3; ++material) {
        glb.addNode({{"mesh", glb.addMesh({{"POSITION", positions}}, -1, material)}});
    }
    glb.addNode({{"mesh", 1}});  // the normal-mapped mesh again
    const auto model = import(glb);
    const std::string texture =
        "Only base-color texture is currently rendered; scalar metallic/roughness factors are "
        "retained";
    EXPECT_EQ(model->warnings,
              (std::vector<std::string>{
                  "GLB animation tracks are not imported; static node transforms are used",
                  texture,
                  "Extended GLB material lobes are outside the metallic/roughness material model",
                  texture}));
}

TEST_F(GlbImport, DecodesEmbeddedImagesOncePerImport) {
    GlbBuilder glb = GlbBuilder::triangle();
    // A 2 x 1 PNG stored in the binary chunk after the triangle's positions.
    const auto png = test::encodeImage(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    const int view = glb.addView(png.data(), png.size());
    glb.gltf["images"] = {{{"bufferView", view}, {"mimeType", "image/png"}}};
    glb.gltf["textures"] = {{{"source", 0}}};
    glb.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    glb.gltf["meshes"][0]["primitives"][0]["material"] = 0;
    // A second instance of the textured mesh.
    glb.addNode({{"mesh", 0}});
    const auto file = write(glb.build());
    const auto model = importModel(file);
    ASSERT_EQ(model->parts.size(), 2u);
    ASSERT_NE(model->parts[0].texture, nullptr);
    // Both parts hold the same texture object.
    EXPECT_EQ(model->parts[0].texture, model->parts[1].texture);
    // A texture key names the image index and the sRGB colour space after the file's key.
    EXPECT_EQ(model->parts[0].texture->key, makeAssetKey(file) + ":image:0:srgb");
    EXPECT_EQ(model->parts[0].texture->width, 2u);
    // An embedded image adds no dependency beyond the file.
    EXPECT_EQ(model->dependencies.size(), 1u);
}

TEST_F(GlbImport, NamesTheModelAndImageOfAnImageTheDecoderRefuses) {
    GlbBuilder glb = GlbBuilder::triangle();
    const std::vector<uint8_t> text(64, 'x');
    // Image 0 points at the position bytes, and image 1, which the texture uses, holds plain text.
    glb.gltf["images"] = {{{"bufferView", 0}}, {{"bufferView", glb.addView(text.data(), text.size())}}};
    glb.gltf["textures"] = {{{"source", 1}}};
    glb.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    glb.gltf["meshes"][0]["primitives"][0]["material"] = 0;
    const auto file = write(glb.build());
    // The message names the model file and the index of the refused image.
    EXPECT_EQ(errorOf([&] { importModel(file); }),
              "Unsupported texture. Use PNG or JPEG: " + file.string() + " (image 1)");
}

TEST_F(GlbImport, ReadsDataUriBuffersButRefusesDataUriImages) {
    GlbBuilder glb = GlbBuilder::triangle();
    // The buffer's bytes are given as a base64 data URI, and the container is written with no
    // binary chunk.
    glb.gltf["buffers"] = {{{"byteLength", glb.bin.size()},
                            {"uri", "data:application/octet-stream;base64," + test::base64(glb.bin)}}};
    const auto bytes = GlbBuilder::container(glb.gltf.dump(), {});
    const auto model = importModel(write(bytes));
    // A data-URI buffer adds no file dependency.
    EXPECT_EQ(model->dependencies.size(), 1u);

    const auto png = test::encodeImage(1, 1, {1, 2, 3, 255});
    // A base64 image is refused, even though its PNG is valid.
    glb.gltf["images"] = {{{"uri", "data:image/png;base64," + test::base64(png)}}};
    glb.gltf["textures"] = {{{"source", 0}}};
    glb.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    glb.gltf["meshes"][0]["primitives"][0]["material"] = 0;
    EXPECT_EQ(error(GlbBuilder::container(glb.gltf.dump(), {})),
              "Package external model textures as local files");
}

TEST_F(GlbImport, ListsExternalBuffersAndImagesAsDependencies) {
    GlbBuilder glb = GlbBuilder::triangle();
    writeFile(folder / "parts" / "mesh.bin", glb.bin);
    writeFile(folder / "parts" / "wood.png", test::encodeImage(3, 3, test::solidRgba(3, 3, 5, 5, 5)));
    glb.gltf["buffers"] = {{{"byteLength", glb.bin.size()}, {"uri", "parts/mesh.bin"}}};
    glb.gltf["images"] = {{{"uri", "parts/wood.png"}}};
    glb.gltf["textures"] = {{{"source", 0}}};
    glb.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    glb.gltf["meshes"][0]["primitives"][0]["material"] = 0;
    const auto file = write(GlbBuilder::container(glb.gltf.dump(), {}));
    const auto model = importModel(file);
    // The model file comes first, then the buffer and the image in canonical form, then both again
    // as read while loading.
    ASSERT_EQ(model->dependencies.size(), 5u);
    const auto bin = std::filesystem::weakly_canonical(folder / "parts" / "mesh.bin");
    const auto png = std::filesystem::weakly_canonical(folder / "parts" / "wood.png");
    EXPECT_EQ(model->dependencies[0], file);
    EXPECT_EQ(model->dependencies[1], bin);
    EXPECT_EQ(model->dependencies[2], png);
    EXPECT_EQ(std::filesystem::weakly_canonical(model->dependencies[3]), bin);  // as tinygltf read it
    EXPECT_EQ(model->dependencies[4], png);
    EXPECT_EQ(model->parts[0].texture->width, 3u);
}

// However many buffers name one file, it is resolved, read and recorded as one path; past
// 256 buffers or 1,024 images the file is refused before anything is read.
TEST_F(GlbImport, HoldsTo256BuffersAnd1024Images) {
    GlbBuilder glb = GlbBuilder::triangle();
    writeFile(folder / "parts" / "mesh.bin", glb.bin);
    const json external = {{"byteLength", glb.bin.size()}, {"uri", "parts/mesh.bin"}};
    glb.gltf["buffers"] = json::array();
    // 256 buffers all name one file, which is the most allowed.
    for (int i = 0; i < 256; ++i) glb.gltf["buffers"].push_back(external);
    const auto file = write(GlbBuilder::container(glb.gltf.dump(), {}));
    const auto model = importModel(file);
    const auto bin = std::filesystem::weakly_canonical(folder / "parts" / "mesh.bin");
    ASSERT_EQ(model->dependencies.size(), 1u + 256 + 256);  // checked, then read by the loader
    for (size_t i = 1; i < model->dependencies.size(); ++i) EXPECT_EQ(model->dependencies[i], bin);
    // Importing the unchanged file again gives back the same model object.
    EXPECT_EQ(importModel(file), model);
    // Once the buffer file's write time moves, the next import gives a new model, so every
    // dependency counts toward a reload.
    test::shiftWriteTime(folder / "parts" / "mesh.bin", 10);
    EXPECT_NE(importModel(file), model);

    // A 257th buffer is refused.
    glb.gltf["buffers"].push_back(external);
    const std::string tooMany = "GLB lists more than 256 buffers or 1,024 images";
    EXPECT_EQ(error(GlbBuilder::container(glb.gltf.dump(), {})), tooMany);

    GlbBuilder images = GlbBuilder::triangle();
    images.gltf["images"] = json::array();
    // 1,024 images all pointing at view 0 still import, since no texture uses them; a 1,025th is
    // refused.
    for (int i = 0; i < 1024; ++i) images.gltf["images"].push_back({{"bufferView", 0}});
    EXPECT_EQ(import(images)->parts.size(), 1u);
    images.gltf["images"].push_back({{"bufferView", 0}});
    EXPECT_EQ(error(images), tooMany);
}

// Only the first buffer stands for the file's binary chunk; the loader must never be handed a
// file it would copy that chunk into again, or fault on.
TEST_F(GlbImport, RefusesBuffersWithoutDataForThem) {
    GlbBuilder second = GlbBuilder::triangle();
    // A second buffer with no uri has no bytes to take its data from, whatever its byteLength
    // says.
    second.gltf["buffers"] = {{{"byteLength", second.bin.size()}}, {{"byteLength", 0}}};
    EXPECT_EQ(error(second), "Missing or invalid GLB buffer dependency");
    second.gltf["buffers"][1]["byteLength"] = second.bin.size();
    EXPECT_EQ(error(second), "Missing or invalid GLB buffer dependency");

    GlbBuilder empty = GlbBuilder::triangle();
    empty.gltf["buffers"] = {{{"byteLength", 0}},
                             {{"byteLength", empty.bin.size()},
                              {"uri", "data:application/octet-stream;base64," + test::base64(empty.bin)}}};
    // The only view now uses the data-URI buffer. The first buffer stands for the binary chunk but
    // claims 0 bytes while build still writes that chunk.
    empty.gltf["bufferViews"][0]["buffer"] = 1;
    EXPECT_EQ(error(empty), "Missing or invalid GLB buffer dependency");
}

TEST_F(GlbImport, RefusesDependenciesOutsideTheModelFolder) {
    // A real file one level above the model folder, so the refusal comes from the path rule and
    // not from a missing file.
    writeFile(folder.path().parent_path() / "outside.bin", std::vector<uint8_t>(36, 0));
    const std::string notPortable =
        "GLB dependencies must use relative paths or embedded data for portable projects";
    // Drive-absolute, rooted, parent-escaping, web and file-scheme URIs are each refused, for
    // buffers and images alike.
    for (const std::string uri : {"C:/outside.bin", "/outside.bin", "\\outside.bin", "../outside.bin",
                                  "sub/../../outside.bin", "http://example.com/a.bin",
                                  "file:outside.bin"}) {
        SCOPED_TRACE(uri);
        GlbBuilder glb = GlbBuilder::triangle();
        glb.gltf["buffers"] = {{{"byteLength", glb.bin.size()}, {"uri", uri}}};
        EXPECT_EQ(error(GlbBuilder::container(glb.gltf.dump(), {})), notPortable);
        glb = GlbBuilder::triangle();
        glb.gltf["images"] = {{{"uri", uri}}};
        EXPECT_EQ(error(glb), notPortable);
    }
    GlbBuilder glb = GlbBuilder::triangle();
    // A relative name inside the folder passes the path rule; the missing file is then named by
    // its canonical path.
    glb.gltf["buffers"] = {{{"byteLength", glb.bin.size()}, {"uri", "gone.bin"}}};
    EXPECT_EQ(error(GlbBuilder::container(glb.gltf.dump(), {})),
              "Missing GLB dependency: " + std::filesystem::weakly_canonical(folder / "gone.bin").string());
}

using Edit = std::function<void(GlbBuilder&)>;

// Shortcuts to the triangle's only primitive and to an accessor by index, for the edits below.
json& primitive(GlbBuilder& glb) { return glb.gltf["meshes"][0]["primitives"][0]; }
json& accessor(GlbBuilder& glb, int index) { return glb.gltf["accessors"][index]; }

TEST_F(GlbImport, RefusesHostileAndUnsupportedFilesWithTheirMessage) {
    struct Case {
        const char* name;
        Edit edit;
        std::string error;
    };
    // Each edit is applied to a fresh triangle. Only the start of the message is compared, so a
    // message may carry detail after it.
    const Case cases[] = {
        {"asset version 1", [](GlbBuilder& g) { g.gltf["asset"]["version"] = "1.0"; }, "Invalid GLB structure: 9"},
        {"no asset", [](GlbBuilder& g) { g.gltf.erase("asset"); }, "Invalid GLB structure: 4"},
        {"mesh index past the meshes", [](GlbBuilder& g) { g.gltf["nodes"][0]["mesh"] = 7; }, "Invalid GLB structure: 4"},
        {"negative accessor", [](GlbBuilder& g) { primitive(g)["attributes"]["POSITION"] = -1; }, "Invalid GLB structure: 4"},
        {"count as text", [](GlbBuilder& g) { accessor(g, 0)["count"] = "3"; }, "Invalid GLB structure: 4"},
        {"node with two parents", [](GlbBuilder& g) {
             // Node 0 becomes a child of two parents.
             g.addNode({{"children", {0}}});
             g.addNode({{"children", {0}}});
         }, "Invalid GLB structure: 4"},
        {"cycle", [](GlbBuilder& g) {
             // Nodes 0 and 1 name each other as children.
             g.gltf["nodes"][0]["children"] = {1};
             g.addNode({{"children", {0}}});
         }, "GLB node hierarchy is cyclic or too deep"},
        {"node its own child", [](GlbBuilder& g) { g.gltf["nodes"][0]["children"] = {0}; }, "GLB node hierarchy is cyclic or too deep"},
        {"skin", [](GlbBuilder& g) { g.gltf["skins"] = {{{"joints", {0}}}}; },
         "Skinned GLB models are outside Quillform v1. Export a static mesh"},
        {"buffer above 256 MiB", [](GlbBuilder& g) { g.gltf["buffers"] = {{{"byteLength", 268435457}}}; }, "GLB buffer exceeds 256 MiB"},
        {"buffer of 256 MiB beyond the file", [](GlbBuilder& g) { g.gltf["buffers"] = {{{"byteLength", 268435456}}}; },
         "Missing or invalid GLB buffer dependency"},
        {"draco", [](GlbBuilder& g) {
             // The position accessor loses its view, and its data is claimed only through the
             // Draco extension.
             accessor(g, 0).erase("bufferView");
             primitive(g)["extensions"] = {{"KHR_draco_mesh_compression", {{"bufferView", 0}, {"attributes", {{"POSITION", 0}}}}}};
         }, "Export uncompressed static triangles for GLB import"},
        {"sparse", [](GlbBuilder& g) {
             // A sparse block over the position accessor.
             accessor(g, 0)["sparse"] = {{"count", 1}, {"indices", {{"bufferView", 0}, {"componentType", 5125}}}, {"values", {{"bufferView", 0}}}};
         }, "Sparse GLB accessors are unsupported. Export dense static geometry"},
        {"9,000,001 elements", [](GlbBuilder& g) { accessor(g, 0)["count"] = 9000001; }, "GLB accessor exceeds 9 million elements"},
        {"9,000,000 elements", [](GlbBuilder& g) { accessor(g, 0)["count"] = 9000000; }, "GLB accessor is out of bounds"},
        {"meshopt", [](GlbBuilder& g) { g.gltf["bufferViews"][0]["extensions"] = {{"EXT_meshopt_compression", json::object()}}; },
         "Meshopt-compressed GLB buffers are unsupported"},
        {"view past its buffer", [](GlbBuilder& g) { g.gltf["bufferViews"][0]["byteOffset"] = 4; }, "GLB buffer view is out of bounds"},
        {"view of 2^64 - 1 bytes", [](GlbBuilder& g) { g.gltf["bufferViews"][0]["byteLength"] = UINT64_MAX; }, "GLB buffer view is out of bounds"},
        {"accessor without view", [](GlbBuilder& g) { accessor(g, 0).erase("bufferView"); }, "GLB accessor has no buffer view"},
        {"lying count", [](GlbBuilder& g) { accessor(g, 0)["count"] = 4; }, "GLB accessor is out of bounds"},
        {"offset past the view", [](GlbBuilder& g) { accessor(g, 0)["byteOffset"] = 36; }, "GLB accessor is out of bounds"},
        {"stride below the element", [](GlbBuilder& g) { g.gltf["bufferViews"][0]["byteStride"] = 4; }, "GLB accessor is out of bounds"},
        {"unknown component type", [](GlbBuilder& g) { accessor(g, 0)["componentType"] = 5130; }, "GLB accessor is out of bounds"},
        {"float indices", [](GlbBuilder& g) { primitive(g)["indices"] = 0; }, "GLB validation failed"},
        {"lines", [](GlbBuilder& g) { primitive(g)["mode"] = 1; }, "Export uncompressed static triangles for GLB import"},
        {"morph target", [](GlbBuilder& g) { primitive(g)["targets"] = {{{"POSITION", 0}}}; },
         "Export uncompressed static triangles for GLB import"},
        {"no position", [](GlbBuilder& g) { primitive(g)["attributes"] = {{"NORMAL", 0}}; },
         "GLB position data is invalid or exceeds 3 million vertices"},
        {"2D positions", [](GlbBuilder& g) { g.addFloats({0, 0, 1, 0, 0, 1}, "VEC2"); primitive(g)["attributes"]["POSITION"] = 1; },
         "GLB position data is invalid or exceeds 3 million vertices"},
        {"normal count", [](GlbBuilder& g) { primitive(g)["attributes"]["NORMAL"] = g.addFloats({0, 0, 1}, "VEC3"); }, "Invalid GLB normals"},
        {"normal type", [](GlbBuilder& g) { primitive(g)["attributes"]["NORMAL"] = g.addFloats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC4"); }, "Invalid GLB normals"},
        {"uv type", [](GlbBuilder& g) { primitive(g)["attributes"]["TEXCOORD_0"] = 0; }, "Invalid GLB UVs"},
        {"index past the vertices", [](GlbBuilder& g) { primitive(g)["indices"] = g.addIndices({0, 1, 3}); }, "GLB vertex index is out of bounds"},
        {"index count not a multiple of 3", [](GlbBuilder& g) { primitive(g)["indices"] = g.addIndices({0, 1, 2, 0}); }, "GLB triangle index count is invalid"},
        {"no indices at all", [](GlbBuilder& g) { primitive(g)["indices"] = g.addIndices({}); }, "Model has no triangles"},
        {"no node with a mesh", [](GlbBuilder& g) { g.gltf["nodes"][0].erase("mesh"); }, "Model has no triangles"},
        {"all at one point", [](GlbBuilder& g) { g.gltf["nodes"][0]["scale"] = {0, 0, 0}; }, "Model has zero size"},
        {"infinite position", [](GlbBuilder& g) { g.gltf["nodes"][0]["scale"] = {1e300, 1, 1}; }, "Model has non-finite coordinates"},
        {"second texture set", [](GlbBuilder& g) {
             // The base colour texture names set 1 instead of TEXCOORD_0.
             g.gltf["textures"] = {json::object()};
             g.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}, {"texCoord", 1}}}}}}};
             primitive(g)["material"] = 0;
         }, "GLB textures must use untransformed TEXCOORD_0"},
        {"texture transform", [](GlbBuilder& g) {
             g.gltf["textures"] = {json::object()};
             // A texture transform extension on the base colour texture.
             g.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}, {"extensions", {{"KHR_texture_transform", json::object()}}}}}}}}};
             primitive(g)["material"] = 0;
         }, "GLB textures must use untransformed TEXCOORD_0"},
        {"webp", [](GlbBuilder& g) {
             g.gltf["images"] = {{{"bufferView", 0}}};
             // The texture reaches its image only through the WebP extension.
             g.gltf["textures"] = {{{"extensions", {{"EXT_texture_webp", {{"source", 0}}}}}}};
             g.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
             primitive(g)["material"] = 0;
         }, "Use PNG or JPEG textures in GLB"},
        {"image without data", [](GlbBuilder& g) {
             // An image with neither a uri nor a bufferView.
             g.gltf["images"] = {json::object()};
             g.gltf["textures"] = {{{"source", 0}}};
             g.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
             primitive(g)["material"] = 0;
         }, "GLB texture has no image data"},
        {"image view past the buffer", [](GlbBuilder& g) {
             // A zero-length view at offset 36, the end of the triangle's 36-byte chunk; no
             // texture uses the image.
             g.gltf["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 0}});
             g.gltf["images"] = {{{"bufferView", 1}}};
         }, "GLB image buffer is missing"},
        {"bad embedded image", [](GlbBuilder& g) {
             // The image's view holds the triangle's float positions, not an image.
             g.gltf["images"] = {{{"bufferView", 0}}};
             g.gltf["textures"] = {{{"source", 0}}};
             g.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
             primitive(g)["material"] = 0;
         }, "Unsupported texture. Use PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlbBuilder glb = GlbBuilder::triangle();
        c.edit(glb);
        // The edited builder is built and imported, and the exception's text is kept for the
        // prefix check below.
        const std::string message = error(glb);
        EXPECT_EQ(message.substr(0, c.error.size()), c.error) << message;
    }
}

TEST_F(GlbImport, RefusesBrokenContainers) {
    const auto good = GlbBuilder::triangle().build();
    auto badMagic = good;
    badMagic[0] = 'x';
    auto version1 = good;
    // Byte 4 is the low byte of the container version.
    version1[4] = 1;
    auto version3 = good;
    version3[4] = 3;
    // The JSON chunk length sits at offset 12, so the binary chunk's length field sits at 20 +
    // jsonLength.
    const uint32_t jsonLength = readUint32(good, 12);
    auto longer = good;
    setUint32(longer, 8, static_cast<uint32_t>(good.size() + 4));  // total length beyond the file
    auto jsonPastEnd = good;
    // A JSON chunk as long as the whole file runs past its end.
    setUint32(jsonPastEnd, 12, static_cast<uint32_t>(good.size()));
    auto binPastEnd = good;
    // A binary chunk length near 4 GiB runs past the file.
    setUint32(binPastEnd, 20 + jsonLength, 0xFFFFFFF0);
    auto notJson = good;
    // Byte 20 is the JSON text's opening brace; a bracket there stops the text from parsing.
    notJson[20] = '[';
    auto jsonTypo = good;
    // Byte 16 is the first letter of the JSON chunk's type, so a lower-case letter makes the type
    // unknown.
    jsonTypo[16] = 'j';
    // Fewer than 20 bytes are not GLB at all. A JSON length of one byte over 16 MiB is refused by
    // size, while exactly 16 MiB passes that check and then meets the same structure error as a
    // truncated file.
    const std::pair<std::vector<uint8_t>, std::string> cases[] = {
        {std::vector<uint8_t>(good.begin(), good.begin() + 19), "Not a GLB file"},
        {badMagic, "Not a GLB file"},
        {header(16777217), "GLB JSON exceeds 16 MiB"},
        {header(16777216), "Invalid GLB structure: 1"},
        {std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), "Invalid GLB structure: 1"},
        {version1, "Invalid GLB structure: 9"},
        {version3, "Invalid GLB structure: 2"},
        {longer, "Invalid GLB structure: 1"},
        {jsonPastEnd, "Invalid GLB structure: 1"},
        {binPastEnd, "Invalid GLB structure: 1"},
        {jsonTypo, "Invalid GLB structure: 2"},
        {notJson, "Invalid GLB structure: 3"},
        {GlbBuilder::container("[]", {}), "Invalid GLB structure: 4"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        // Each message must match exactly, not just by prefix.
        EXPECT_EQ(error(bytes), message);
    }
}

TEST_F(GlbImport, RefusesJsonNestedDeeperThan64Levels) {
    // 64 levels import and 65 are refused.
    for (int depth : {64, 65}) {
        GlbBuilder glb = GlbBuilder::triangle();
        json nested = 1;
        for (int level = 1; level < depth; ++level) nested = json::array({nested});  // root is 1
        glb.gltf["extras"] = nested;
        if (depth == 64) {
            EXPECT_EQ(import(glb)->parts.size(), 1u);
        } else {
            EXPECT_EQ(error(glb), "GLB JSON is nested more than 64 levels deep");
        }
    }
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // 100,000 nested brackets get the depth message and no other error.
    EXPECT_EQ(error(GlbBuilder::container(deep, {})), "GLB JSON is nested more than 64 levels deep");
}

TEST_F(GlbImport, HoldsToOneHundredThousandNodes) {
    for (int nodes : {100000, 100001}) {
        GlbBuilder glb = GlbBuilder::triangle();
        // Pads the node list with empty nodes up to the count. Only node 0 has a mesh, so a file
        // that imports has one part.
        glb.gltf["nodes"].get_ref<json::array_t&>().resize(nodes, json::object());
        if (nodes == 100000) {
            EXPECT_EQ(import(glb)->parts.size(), 1u);
        } else {
            EXPECT_EQ(error(glb), "GLB scene exceeds 100,000 nodes or meshes");
        }
    }
}

TEST_F(GlbImport, HoldsToThreeMillionPositionsPerPrimitive) {
    for (uint64_t count : {3000000u, 3000001u}) {
        GlbBuilder glb;
        // Normalised signed bytes, three per vertex; the same accessor also serves as NORMAL.
        std::vector<int8_t> positions(count * 3, 0);
        positions[3] = 127;  // a second point, so the model has a size
        const int view = glb.addView(positions.data(), positions.size());
        const int accessor = glb.addAccessor(view, test::kByte, count, "VEC3");
        glb.gltf["accessors"][accessor]["normalized"] = true;
        glb.addNode({{"mesh", glb.addMesh({{"POSITION", accessor}, {"NORMAL", accessor}})}});
        if (count == 3000000) {
            const auto model = import(glb);
            EXPECT_EQ(model->parts[0].mesh->vertices.size(), count);
            // 127 normalised reads as 1.
            EXPECT_EQ(model->parts[0].mesh->vertices[1].position[0], 1.0f);
        } else {
            EXPECT_EQ(error(glb), "GLB position data is invalid or exceeds 3 million vertices");
        }
    }
    GlbBuilder unindexed;
    // 301 unindexed vertices are not a multiple of 3, so no triangle list can be formed; 300
    // vertices give 300 indices, one per vertex.
    std::vector<float> positions(301 * 3, 0.0f);
    // Vertex 1 at x = 1 and vertex 2 at y = 1 give the model a size that is not zero.
    positions[3] = 1;
    positions[7] = 1;
    unindexed.addNode({{"mesh", unindexed.addMesh({{"POSITION", unindexed.addFloats(positions, "VEC3")}})}});
    EXPECT_EQ(error(unindexed), "GLB triangle index count is invalid");
    unindexed.gltf["accessors"][0]["count"] = 300;
    EXPECT_EQ(import(unindexed)->parts[0].mesh->indices.size(), 300u);
}

TEST_F(GlbImport, RefusesInstancesBeyondTheModelBudget) {
    // 20 instances of 600,000 vertices are exactly 12 million; a 21st is one too many.
    GlbBuilder vertices;
    std::vector<float> positions(600000 * 3, 0.0f);
    positions[3] = 1;
    positions[7] = 1;
    const int mesh = vertices.addMesh({{"POSITION", vertices.addFloats(positions, "VEC3")}});
    for (int i = 0; i < 20; ++i) vertices.addNode({{"mesh", mesh}});
    // 20 instances of 600,000 vertices are 12 million, which is the limit itself and accepted.
    EXPECT_EQ(import(vertices)->parts.size(), 20u);
    vertices.addNode({{"mesh", mesh}});
    const std::string overBudget =
        "GLB model exceeds 100,000 parts, 12 million vertices or 12 million triangles across its "
        "mesh instances";
    EXPECT_EQ(error(vertices), overBudget);

    // 20 instances of 1,800,000 indices are exactly 12 million triangles.
    GlbBuilder triangles;
    std::vector<uint32_t> indices(1800000);
    // Indices 0, 1, 2 repeated make 600,000 triangles per instance.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i % 3);
    const int shared = triangles.addMesh({{"POSITION", triangles.trianglePositions()}},
                                         triangles.addIndices(indices));
    for (int i = 0; i < 21; ++i) triangles.addNode({{"mesh", shared}});
    EXPECT_EQ(error(triangles), overBudget);
    // Dropping the 21st node brings the total back to exactly the limit.
    triangles.gltf["nodes"].erase(20);
    EXPECT_EQ(import(triangles)->parts.size(), 20u);

    // 50,000 instances of a mesh of two primitives are exactly 100,000 parts.
    GlbBuilder parts = GlbBuilder::triangle();
    // Duplicating the primitive makes each instance two parts.
    parts.gltf["meshes"][0]["primitives"].push_back(parts.gltf["meshes"][0]["primitives"][0]);
    // New nodes are copies of the given mesh node, and node 0 already has mesh 0, so there are
    // 50,000 instances.
    parts.gltf["nodes"].get_ref<json::array_t&>().resize(50000, {{"mesh", 0}});
    EXPECT_EQ(import(parts)->parts.size(), 100000u);
    parts.addNode({{"mesh", 0}});
    // One more instance passes 100,000 parts.
    EXPECT_EQ(error(parts), overBudget);
}

// Numbers in the JSON changed at random make lying counts, offsets, lengths and indices; each
// file must import or be refused with one of the messages a user may see, never crash or
// escape as another exception.
TEST_F(GlbImport, SurvivesRandomlyChangedNumbers) {
    GlbBuilder glb = GlbBuilder::triangle();
    const auto png = test::encodeImage(2, 2, test::solidRgba(2, 2, 1, 2, 3));
    glb.gltf["images"] = {{{"bufferView", glb.addView(png.data(), png.size())}}};
    glb.gltf["textures"] = {{{"source", 0}}};
    glb.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    glb.gltf["meshes"][0]["primitives"][0]["material"] = 0;
    // Two triangles over the same vertices, with opposite winding.
    glb.gltf["meshes"][0]["primitives"][0]["indices"] = glb.addIndices({0, 1, 2, 2, 1, 0});
    glb.gltf["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = glb.addFloats(
        {0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    // This node both holds mesh 0 and is node 0's parent, so the numbers include a hierarchy.
    glb.addNode({{"mesh", 0}, {"children", {0}}});
    // An explicit buffers entry, so its byteLength is one more number the changes can hit.
    glb.gltf["buffers"] = {{{"byteLength", glb.bin.size()}}};
    const std::string json = glb.gltf.dump();
    int imported = 0;
    for (uint32_t round = 0; round < 400; ++round) {
        // Each round changes digits of the same JSON according to the round number, while the
        // binary chunk stays as built.
        const std::string changed = test::withChangedDigits(json, round);
        const auto file = write(GlbBuilder::container(changed, glb.bin));
        const auto outcome = test::tryLoad([&] { importModel(file); });
        imported += outcome.loaded;
        // tryLoad must report no problem in every round, and at least one round must import.
        EXPECT_EQ(outcome.problem, "") << "round " << round << "\n" << changed;
    }
    EXPECT_GT(imported, 0);
}

}  // namespace
}  // namespace qf
