#pragma once
#include <cstdint>
#include <string>

#include "assets/GlbMaterials.h"
#include "assets/ModelBuild.h"
#include "assets/TinyGltf.h"
#include "render/Matrix4.h"

namespace qf {

// What one GLB model may build in all, every instance of a mesh counted again: a small file
// whose nodes instance large meshes, or meshes of many primitives, many times is refused
// instead of filling the memory.
constexpr uint64_t kMaxGlbModelParts = 100000;
constexpr uint64_t kMaxGlbModelVertices = 12000000;
constexpr uint64_t kMaxGlbModelTriangles = 12000000;

struct GlbModelBudget {
    uint64_t parts = 0;
    uint64_t vertices = 0;
    uint64_t indices = 0;
    void addPart();
    void addVertices(uint64_t count);
    void addIndices(uint64_t count);
};

// Builds the part of primitive `primitiveIndex` of mesh `meshIndex` placed by `transform`:
// positions, normals (generated when absent), texture coordinates and indices read and
// checked, the mesh keyed `assetKey` + ":mesh:" + mesh + ":" + primitive, and the material.
ModelPart importGlbPrimitive(const tinygltf::Model& gltf, int meshIndex, int primitiveIndex,
                             const Matrix4& transform, const std::string& assetKey,
                             GlbMaterials& materials, GlbModelBudget& budget, ModelBuild& build);

}  // namespace qf
