/*
 * Builds GLB bytes for tests in memory. addView appends raw bytes to one binary chunk, while
 * addAccessor, addMesh and addNode append glTF JSON entries that point to each other by index.
 * Each add returns the index of the entry it appended, and later calls pass that index on. build
 * adds a single buffer covering the whole chunk, unless the test already wrote its own buffers
 * list, and then wraps the JSON and the chunk in a GLB container.
 */
#include "GlbBuilder.h"

#include <cstring>

namespace qf::test {

namespace {

// Writes the lowest byte first, which is how the GLB header stores its numbers.
void appendUint32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void append(nlohmann::json& gltf, const char* section, nlohmann::json item) {
    // The array is created on first use, so a section that is never added to stays absent from the
    // JSON.
    if (!gltf.contains(section)) gltf[section] = nlohmann::json::array();
    gltf[section].push_back(std::move(item));
}

}  // namespace

int GlbBuilder::addView(const void* data, size_t size, uint64_t stride) {
    while (bin.size() % 4 != 0) bin.push_back(0);
    const size_t offset = bin.size();
    bin.resize(offset + size);
    // The copy is skipped for zero bytes, so an empty vector's data pointer is never read.
    if (size != 0) std::memcpy(bin.data() + offset, data, size);
    nlohmann::json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}};
    // byteStride is written only when it is non-zero, so the default means tightly packed
    // elements.
    if (stride != 0) view["byteStride"] = stride;
    append(gltf, "bufferViews", view);
    return static_cast<int>(gltf["bufferViews"].size() - 1);
}

int GlbBuilder::addAccessor(int view, int componentType, uint64_t count, const std::string& type) {
    nlohmann::json accessor = {{"componentType", componentType}, {"count", count}, {"type", type}};
    // A negative view leaves bufferView out, which gives an accessor with no data behind it.
    if (view >= 0) accessor["bufferView"] = view;
    append(gltf, "accessors", accessor);
    return static_cast<int>(gltf["accessors"].size() - 1);
}

int GlbBuilder::addFloats(const std::vector<float>& values, const std::string& type) {
    // Count is the number of values divided by components per element: nine floats as VEC3 give
    // count 3. A type not listed counts as one component.
    const size_t width = type == "VEC3" ? 3 : type == "VEC2" ? 2 : type == "VEC4" ? 4 : 1;
    const int view = addView(values.data(), values.size() * sizeof(float));
    return addAccessor(view, kFloat, values.size() / width, type);
}

int GlbBuilder::addIndices(const std::vector<uint32_t>& indices) {
    const int view = addView(indices.data(), indices.size() * sizeof(uint32_t));
    return addAccessor(view, kUnsignedInt, indices.size(), "SCALAR");
}

int GlbBuilder::addMesh(const nlohmann::json& attributes, int indices, int material) {
    nlohmann::json primitive = {{"attributes", attributes}};
    if (indices >= 0) primitive["indices"] = indices;
    if (material >= 0) primitive["material"] = material;
    append(gltf, "meshes", {{"primitives", {primitive}}});
    return static_cast<int>(gltf["meshes"].size() - 1);
}

int GlbBuilder::addNode(nlohmann::json node) {
    append(gltf, "nodes", std::move(node));
    return static_cast<int>(gltf["nodes"].size() - 1);
}

int GlbBuilder::trianglePositions() {
    return addFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
}

GlbBuilder GlbBuilder::triangle() {
    GlbBuilder glb;
    const int mesh = glb.addMesh({{"POSITION", glb.trianglePositions()}});
    glb.addNode({{"mesh", mesh}});
    return glb;
}

std::vector<uint8_t> GlbBuilder::build() const {
    nlohmann::json document = gltf;
    // A buffers list the test set itself is kept as it is, even if it does not match the chunk.
    if (!bin.empty() && !document.contains("buffers")) {
        document["buffers"] = {{{"byteLength", bin.size()}}};
    }
    return container(document.dump(), bin);
}

std::vector<uint8_t> GlbBuilder::container(const std::string& json, const std::vector<uint8_t>& bin) {
    std::string text = json;
    while (text.size() % 4 != 0) text += ' ';
    std::vector<uint8_t> chunk = bin;
    while (chunk.size() % 4 != 0) chunk.push_back(0);
    // Total length is the 12-byte header, plus the 8-byte JSON chunk header and its text, plus the
    // binary chunk with its own 8-byte header only when present. For example, 100 bytes of JSON
    // and 36 of binary give 12 + 8 + 100 + 8 + 36 = 164.
    const size_t length = 12 + 8 + text.size() + (chunk.empty() ? 0 : 8 + chunk.size());

    std::vector<uint8_t> glb;
    glb.insert(glb.end(), {'g', 'l', 'T', 'F'});
    // Container version 2, followed by the total length.
    appendUint32(glb, 2);
    appendUint32(glb, static_cast<uint32_t>(length));
    // Each chunk is its padded length, then its type word, then its bytes.
    appendUint32(glb, static_cast<uint32_t>(text.size()));
    appendUint32(glb, 0x4E4F534A);
    glb.insert(glb.end(), text.begin(), text.end());
    // With no binary data, the second chunk is left out entirely.
    if (!chunk.empty()) {
        appendUint32(glb, static_cast<uint32_t>(chunk.size()));
        appendUint32(glb, 0x004E4942);
        glb.insert(glb.end(), chunk.begin(), chunk.end());
    }
    return glb;
}

}  // namespace qf::test
