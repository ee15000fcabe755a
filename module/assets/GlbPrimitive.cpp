#include "assets/GlbPrimitive.h"

#include <stdexcept>

#include "assets/GlbAccessorReader.h"
#include "assets/ModelNormalization.h"

namespace qf {

namespace {

constexpr size_t kMaxGlbPrimitiveVertices = 3000000;
constexpr size_t kMaxGlbPrimitiveIndices = 9000000;

[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

void checkBudget(uint64_t used, uint64_t limit) {
    if (used > limit) {
        fail("GLB model exceeds 100,000 parts, 12 million vertices or 12 million triangles "
             "across its mesh instances");
    }
}

// The accessor an attribute names; the layout already checked every index.
const tinygltf::Accessor* attribute(const tinygltf::Model& gltf,
                                    const tinygltf::Primitive& primitive, const char* name) {
    const auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? nullptr : &gltf.accessors.at(found->second);
}

}  // namespace

void GlbModelBudget::addPart() {
    ++parts;
    checkBudget(parts, kMaxGlbModelParts);
}

void GlbModelBudget::addVertices(uint64_t count) {
    vertices += count;
    checkBudget(vertices, kMaxGlbModelVertices);
}

void GlbModelBudget::addIndices(uint64_t count) {
    indices += count;
    checkBudget(indices, 3 * kMaxGlbModelTriangles);
}

ModelPart importGlbPrimitive(const tinygltf::Model& gltf, int meshIndex, int primitiveIndex,
                             const Matrix4& transform, const std::string& assetKey,
                             GlbMaterials& materials, GlbModelBudget& budget, ModelBuild& build) {
    const tinygltf::Primitive& primitive = gltf.meshes.at(meshIndex).primitives.at(primitiveIndex);
    budget.addPart();
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES || !primitive.targets.empty() ||
        primitive.extensions.count("KHR_draco_mesh_compression") != 0) {
        fail("Export uncompressed static triangles for GLB import");
    }
    const tinygltf::Accessor* positions = attribute(gltf, primitive, "POSITION");
    const tinygltf::Accessor* normals = attribute(gltf, primitive, "NORMAL");
    const tinygltf::Accessor* uvs = attribute(gltf, primitive, "TEXCOORD_0");
    if (!positions || positions->type != TINYGLTF_TYPE_VEC3 ||
        positions->count > kMaxGlbPrimitiveVertices) {
        fail("GLB position data is invalid or exceeds 3 million vertices");
    }
    const size_t vertexCount = positions->count;
    if (normals && (normals->type != TINYGLTF_TYPE_VEC3 || normals->count != vertexCount)) {
        fail("Invalid GLB normals");
    }
    if (uvs && (uvs->type != TINYGLTF_TYPE_VEC2 || uvs->count != vertexCount)) fail("Invalid GLB UVs");
    budget.addVertices(vertexCount);

    auto mesh = build.newMesh(assetKey + ":mesh:" + std::to_string(meshIndex) + ":" +
                              std::to_string(primitiveIndex));
    mesh->vertices.resize(vertexCount);
    const GlbAccessorReader positionReader(gltf, *positions);
    if (!positionReader.readable()) fail("Cannot read GLB position");
    for (size_t i = 0; i < vertexCount; ++i) positionReader.readFloats(i, mesh->vertices[i].position, 3);
    if (normals) {
        const GlbAccessorReader reader(gltf, *normals);
        if (!reader.readable()) fail("Invalid GLB normals");
        for (size_t i = 0; i < vertexCount; ++i) reader.readFloats(i, mesh->vertices[i].normal, 3);
    }
    if (uvs) {
        const GlbAccessorReader reader(gltf, *uvs);
        if (!reader.readable()) fail("Invalid GLB UVs");
        for (size_t i = 0; i < vertexCount; ++i) reader.readFloats(i, mesh->vertices[i].uv, 2);
    }

    const tinygltf::Accessor* indices =
        primitive.indices >= 0 ? &gltf.accessors.at(primitive.indices) : nullptr;
    const size_t indexCount = indices ? indices->count : vertexCount;
    if (indexCount > kMaxGlbPrimitiveIndices || indexCount % 3 != 0) {
        fail("GLB triangle index count is invalid");
    }
    budget.addIndices(indexCount);
    mesh->indices.resize(indexCount);
    if (indices) {
        const GlbAccessorReader reader(gltf, *indices);
        if (!reader.readable()) fail("GLB accessor is out of bounds");
        for (size_t i = 0; i < indexCount; ++i) mesh->indices[i] = reader.readIndex(i);
    } else {
        for (size_t i = 0; i < indexCount; ++i) mesh->indices[i] = static_cast<uint32_t>(i);
    }
    for (uint32_t index : mesh->indices) {
        if (index >= vertexCount) fail("GLB vertex index is out of bounds");
    }
    if (!normals) generateNormals(*mesh);

    ModelPart part;
    part.mesh = mesh;
    part.transform = transform;
    if (primitive.material >= 0) materials.apply(primitive.material, part);
    return part;
}

}  // namespace qf
