#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "assets/GlbLayout.h"
#include "assets/GlbMaterials.h"
#include "assets/ModelBuild.h"
#include "assets/TinyGltf.h"
#include "math/Matrix4.h"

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

// The bytes of each buffer of a GLB, by buffer index; empty where they are not at hand.
using GlbBufferBytes = std::vector<std::span<const uint8_t>>;

// The buffers as far as the file itself holds them: the binary chunk, when the first buffer
// stands for it.
GlbBufferBytes glbChunkBuffers(const GlbLayout& layout, std::span<const uint8_t> glb);

// Every buffer once the loader has read them, the binary chunk still read from the file.
GlbBufferBytes glbLoadedBuffers(const GlbLayout& layout, std::span<const uint8_t> glb,
                                const tinygltf::Model& gltf);

// The parts of one GLB import. Each primitive's mesh is read once and shared by every node
// that instances it; every instance still counts against the model's budget.
class GlbPrimitives {
public:
    GlbPrimitives(const GlbLayout& layout, std::string assetKey, ModelBuild& build);

    // Reads ahead, from the file's binary chunk, the meshes of the primitives that the nodes
    // use, in node order, as long as together they stay within the model's budget. A
    // primitive that cannot be read is left for `part` to refuse in its turn.
    void readAhead(const GlbBufferBytes& chunk);

    // The part of primitive `primitiveIndex` of mesh `meshIndex`, placed by `transform`:
    // checked, its mesh read from `buffers` unless read before, and its material applied.
    ModelPart part(const tinygltf::Model& gltf, const GlbBufferBytes& buffers,
                   GlbMaterials& materials, int meshIndex, int primitiveIndex,
                   const Matrix4& transform);

private:
    std::shared_ptr<Mesh> readMesh(const GlbBufferBytes& buffers, int meshIndex,
                                   int primitiveIndex, GlbModelBudget* budget) const;

    const GlbLayout& layout_;
    std::string assetKey_;
    ModelBuild& build_;
    GlbModelBudget budget_;
    std::map<std::pair<int, int>, std::shared_ptr<Mesh>> readAhead_;
    std::map<std::pair<int, int>, std::shared_ptr<Mesh>> meshes_;
};

}  // namespace qf
