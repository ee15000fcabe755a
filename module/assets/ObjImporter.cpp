#include "assets/ObjImporter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <tiny_obj_loader.h>

#include "assets/AssetBytes.h"
#include "assets/ByteStream.h"
#include "assets/ImageCache.h"
#include "assets/ModelNormalization.h"
#include "assets/ModelReference.h"
#include "assets/MtlReader.h"
#include "assets/ObjPolygonBudget.h"

namespace qf {

namespace {

constexpr size_t kMaxSourcePositions = 3000000;
constexpr size_t kMaxGroupVertices = 3000000;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// A face corner's (position, normal, texture coordinate) indices; equal corners in one group
// share one vertex.
struct CornerKey {
    int position;
    int normal;
    int uv;
    bool operator==(const CornerKey&) const = default;
};

// Corner key to vertex index, in one flat open-addressed array: a million-triangle OBJ looks
// up millions of corners, and a node-based map spends most of the import allocating.
class CornerTable {
public:
    const uint32_t* find(const CornerKey& key) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = hash(key) & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.vertex == kEmpty) return nullptr;
            if (slot.key == key) return &slot.vertex;
        }
    }

    void insert(const CornerKey& key, uint32_t vertex) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        place(key, vertex);
        ++used_;
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        CornerKey key;
        uint32_t vertex = kEmpty;
    };

    static size_t hash(const CornerKey& key) {
        uint64_t h = static_cast<uint32_t>(key.position);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(key.normal);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(key.uv);
        h *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 32));
    }
    size_t mask() const { return slots_.size() - 1; }

    void place(const CornerKey& key, uint32_t vertex) {
        size_t i = hash(key) & mask();
        while (slots_[i].vertex != kEmpty) i = (i + 1) & mask();
        slots_[i] = {key, vertex};
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
        for (const Slot& slot : old) {
            if (slot.vertex != kEmpty) place(slot.key, slot.vertex);
        }
    }

    std::vector<Slot> slots_;  // a power of two long, at most half full
    size_t used_ = 0;
};

// The faces of one shape that share one material.
struct FaceGroup {
    std::shared_ptr<Mesh> mesh;
    CornerTable vertexOf;
    bool missingNormal = false;
};

bool outside(int index, int width, size_t arrayLength) {
    return int64_t{index} * width + (width - 1) >= static_cast<int64_t>(arrayLength);
}

void addCorner(const tinyobj::attrib_t& attributes, const tinyobj::index_t& corner,
               FaceGroup& group) {
    const CornerKey key{corner.vertex_index, corner.normal_index, corner.texcoord_index};
    if (key.position < 0 || outside(key.position, 3, attributes.vertices.size())) {
        fail("OBJ vertex index is out of range");
    }
    Mesh& mesh = *group.mesh;
    if (const uint32_t* known = group.vertexOf.find(key)) {
        mesh.indices.push_back(*known);
        return;
    }
    Vertex vertex{};
    std::copy_n(&attributes.vertices[3 * size_t(key.position)], 3, vertex.position);
    if (key.normal >= 0) {
        if (outside(key.normal, 3, attributes.normals.size())) fail("OBJ normal index is out of range");
        std::copy_n(&attributes.normals[3 * size_t(key.normal)], 3, vertex.normal);
    } else {
        group.missingNormal = true;
    }
    if (key.uv >= 0) {
        if (outside(key.uv, 2, attributes.texcoords.size())) fail("OBJ UV index is out of range");
        vertex.uv[0] = attributes.texcoords[2 * size_t(key.uv)];
        vertex.uv[1] = 1.0f - attributes.texcoords[2 * size_t(key.uv) + 1];
    }
    if (mesh.vertices.size() >= kMaxGroupVertices) fail("OBJ exceeds 3 million expanded vertices");
    const auto index = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(vertex);
    group.vertexOf.insert(key, index);
    mesh.indices.push_back(index);
}

float clampToUnit(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

void applyMaterial(const tinyobj::material_t& material, int materialId,
                   const std::filesystem::path& objFolder, const MtlReader& reader,
                   ModelPart& part, Model& model) {
    part.color = {material.diffuse[0], material.diffuse[1], material.diffuse[2],
                  material.dissolve};
    part.metallic = clampToUnit(material.metallic);
    part.roughness = objMaterialRoughness(material.roughness, material.shininess);
    if (material.diffuse_texname.empty()) return;
    const std::filesystem::path* libraryFolder = reader.materialFolder(materialId);
    const auto path =
        resolveModelReference(libraryFolder ? *libraryFolder : objFolder, material.diffuse_texname);
    model.dependencies.push_back(path);
    part.texture = loadImageCached(path, true);
}

}  // namespace

float objMaterialRoughness(float pr, float ns) {
    if (pr > 0.0f) return std::clamp(pr, 0.045f, 1.0f);
    // The curve rises to 1 as Ns falls to -2; below that (and for NaN) it has no value.
    if (!(ns > -2.0f)) return 1.0f;
    return std::clamp(std::sqrt(2.0f / (ns + 2.0f)), 0.045f, 1.0f);
}

ModelBuild importObjModel(const std::filesystem::path& objPath, const std::string& assetKey) {
    ModelBuild build;
    Model& model = *build.model;
    model.dependencies.push_back(objPath);
    const std::vector<uint8_t> bytes = readAssetBytes(objPath);
    checkObjPolygonBudget(bytes);

    ByteStream text(bytes);
    const std::filesystem::path objFolder = objPath.parent_path();
    MtlReader reader(objFolder, model);
    tinyobj::attrib_t attributes;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    if (!tinyobj::LoadObj(&attributes, &shapes, &materials, &warning, &error, &text, &reader,
                          true, true)) {
        fail("Invalid OBJ: " + error);
    }
    if (!warning.empty()) model.warnings.push_back(warning);
    if (attributes.vertices.size() > 3 * kMaxSourcePositions) {
        fail("OBJ exceeds 3 million source vertices");
    }

    for (size_t shapeIndex = 0; shapeIndex < shapes.size(); ++shapeIndex) {
        const tinyobj::mesh_t& faces = shapes[shapeIndex].mesh;
        std::map<int, FaceGroup> groups;
        size_t corner = 0;
        for (size_t face = 0; face < faces.num_face_vertices.size(); ++face) {
            if (faces.num_face_vertices[face] != 3 || corner + 3 > faces.indices.size()) {
                fail("OBJ contains a face that could not be triangulated");
            }
            const int materialId =
                face < faces.material_ids.size() ? faces.material_ids[face] : -1;
            FaceGroup& group = groups[materialId];
            if (!group.mesh) {
                group.mesh = build.newMesh(assetKey + ":" + std::to_string(shapeIndex) + ":" +
                                           std::to_string(materialId));
            }
            for (int k = 0; k < 3; ++k) addCorner(attributes, faces.indices[corner++], group);
        }
        for (auto& [materialId, group] : groups) {
            if (group.missingNormal) {
                for (Vertex& vertex : group.mesh->vertices) std::fill_n(vertex.normal, 3, 0.0f);
                generateNormals(*group.mesh);
            }
            ModelPart part;
            part.mesh = group.mesh;
            part.transform[5] = -1.0f;  // OBJ's Y axis is flipped
            if (materialId >= 0 && size_t(materialId) < materials.size()) {
                applyMaterial(materials[materialId], materialId, objFolder, reader, part, model);
            }
            model.parts.push_back(std::move(part));
        }
    }
    normalizeModel(model);
    return build;
}

}  // namespace qf
