#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::test {

constexpr int kFloat = 5126;
constexpr int kUnsignedInt = 5125;
constexpr int kUnsignedShort = 5123;
constexpr int kByte = 5120;

// Builds GLB files in memory: a glTF JSON document, edited freely by the test, and one binary
// chunk that the helpers append to.
class GlbBuilder {
public:
    nlohmann::json gltf = {{"asset", {{"version", "2.0"}}}};
    std::vector<uint8_t> bin;

    // Appends bytes to the binary chunk at a 4-byte boundary; returns the new buffer view.
    int addView(const void* data, size_t size, uint64_t stride = 0);
    int addAccessor(int view, int componentType, uint64_t count, const std::string& type);
    int addFloats(const std::vector<float>& values, const std::string& type);
    int addIndices(const std::vector<uint32_t>& indices);
    // A mesh of one primitive with the given attributes (name -> accessor).
    int addMesh(const nlohmann::json& attributes, int indices = -1, int material = -1);
    int addNode(nlohmann::json node);
    // The simplest importable model: one node with a mesh of one triangle.
    static GlbBuilder triangle();
    int trianglePositions();  // three positions of a right triangle in the XY plane

    std::vector<uint8_t> build() const;
    // A GLB container around the given JSON text and binary chunk, as written.
    static std::vector<uint8_t> container(const std::string& json, const std::vector<uint8_t>& bin);
};

}  // namespace qf::test
