#include "assets/ObjImporter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include <tiny_obj_loader.h>

#include "assets/AssetFileView.h"
#include "assets/BudgetedObjStream.h"
#include "assets/ImageCache.h"
#include "assets/ModelNormalization.h"
#include "assets/ModelReference.h"
#include "assets/MtlReader.h"
#include "assets/ObjBudget.h"

namespace qf {

namespace {

constexpr size_t kMaxGroupVertices = 3000000;
constexpr uint32_t kNone = UINT32_MAX;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

bool outside(int index, int width, size_t arrayLength) {
    return int64_t{index} * width + (width - 1) >= static_cast<int64_t>(arrayLength);
}

// The faces of one shape that share one material.
struct FaceGroup {
    std::shared_ptr<Mesh> mesh;
    bool missingNormal = false;
};

// Finds the vertex of a face corner (position, normal, texture coordinate) within its group,
// or makes it: equal corners in one group share one vertex. The vertices made from a position
// are chained from it, so a lookup compares the few vertices of one position instead of
// hashing every corner; a position that a file names with very many normals or texture
// coordinates has the rest of its vertices hashed, so no chain grows long.
class ShapeVertices {
public:
    explicit ShapeVertices(const tinyobj::attrib_t& attributes)
        : attributes_(attributes), head_(attributes.vertices.size() / 3, kNone) {
        links_.reserve(head_.size());
    }

    // A new shape starts with no vertices.
    void startShape() {
        for (const Link& link : links_) head_[link.corner.position] = kNone;
        links_.clear();
        overflow_.clear();
    }

    void addCorner(const tinyobj::index_t& corner, int group, FaceGroup& faces) {
        const int p = corner.vertex_index;
        if (p < 0 || static_cast<size_t>(p) >= head_.size()) fail("OBJ vertex index is out of range");
        Mesh& mesh = *faces.mesh;
        const Corner key{group, p, corner.normal_index, corner.texcoord_index};
        size_t chained = 0;
        for (uint32_t link = head_[p]; link != kNone; link = links_[link].next, ++chained) {
            const Link& known = links_[link];
            if (known.corner == key) {
                mesh.indices.push_back(known.vertex);
                return;
            }
        }
        if (chained >= kLongestChain) {
            if (const auto known = overflow_.find(key); known != overflow_.end()) {
                mesh.indices.push_back(known->second);
                return;
            }
        }
        const auto vertex = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back(makeVertex(corner, faces));
        if (chained < kLongestChain) {
            links_.push_back({key, head_[p], vertex});
            head_[p] = static_cast<uint32_t>(links_.size() - 1);
        } else {
            overflow_.emplace(key, vertex);
        }
        mesh.indices.push_back(vertex);
    }

private:
    static constexpr size_t kLongestChain = 16;

    struct Corner {
        int group;
        int position;
        int normal;
        int uv;
        bool operator==(const Corner&) const = default;
    };
    struct CornerHash {
        size_t operator()(const Corner& c) const {
            uint64_t h = static_cast<uint32_t>(c.group);
            for (int value : {c.position, c.normal, c.uv}) {
                h = (h ^ static_cast<uint32_t>(value)) * 0x9E3779B97F4A7C15ull;
            }
            return static_cast<size_t>(h ^ (h >> 32));
        }
    };
    struct Link {
        Corner corner;
        uint32_t next;  // the position's previous link, or kNone
        uint32_t vertex;
    };

    Vertex makeVertex(const tinyobj::index_t& corner, FaceGroup& faces) const {
        Vertex vertex{};
        std::copy_n(&attributes_.vertices[3 * size_t(corner.vertex_index)], 3, vertex.position);
        if (corner.normal_index >= 0) {
            if (outside(corner.normal_index, 3, attributes_.normals.size())) {
                fail("OBJ normal index is out of range");
            }
            std::copy_n(&attributes_.normals[3 * size_t(corner.normal_index)], 3, vertex.normal);
        } else {
            faces.missingNormal = true;
        }
        if (corner.texcoord_index >= 0) {
            if (outside(corner.texcoord_index, 2, attributes_.texcoords.size())) {
                fail("OBJ UV index is out of range");
            }
            vertex.uv[0] = attributes_.texcoords[2 * size_t(corner.texcoord_index)];
            vertex.uv[1] = 1.0f - attributes_.texcoords[2 * size_t(corner.texcoord_index) + 1];
        }
        if (faces.mesh->vertices.size() >= kMaxGroupVertices) {
            fail("OBJ exceeds 3 million expanded vertices");
        }
        return vertex;
    }

    const tinyobj::attrib_t& attributes_;
    std::vector<uint32_t> head_;  // per position: its latest link, or kNone
    std::vector<Link> links_;     // the chained vertices of the shape
    std::unordered_map<Corner, uint32_t, CornerHash> overflow_;  // the others
};

int faceMaterial(const tinyobj::mesh_t& faces, size_t face) {
    return face < faces.material_ids.size() ? faces.material_ids[face] : -1;
}

// Calls run(material id, first, last) for each stretch [first, last) of the shape's faces that
// share one material, in file order: faces come in such runs, so a group is looked up per run.
template <class Run>
void forEachMaterialRun(const tinyobj::mesh_t& faces, Run&& run) {
    const size_t count = faces.num_face_vertices.size();
    for (size_t first = 0, last = 0; first < count; first = last) {
        const int materialId = faceMaterial(faces, first);
        for (last = first + 1; last < count && faceMaterial(faces, last) == materialId;) ++last;
        run(materialId, first, last);
    }
}

// The shape's face groups in ascending material id, each mesh with room for its corners.
std::map<int, FaceGroup> faceGroups(const tinyobj::mesh_t& faces, size_t positions,
                                    const std::string& keyPrefix, ModelBuild& build) {
    std::map<int, size_t> faceCounts;
    forEachMaterialRun(faces, [&](int materialId, size_t first, size_t last) {
        faceCounts[materialId] += last - first;
    });
    std::map<int, FaceGroup> groups;
    for (const auto& [materialId, count] : faceCounts) {
        FaceGroup& group = groups[materialId];
        group.mesh = build.newMesh(keyPrefix + std::to_string(materialId));
        group.mesh->indices.reserve(3 * count);
        group.mesh->vertices.reserve(std::min(3 * count, positions));
    }
    return groups;
}

float clampToUnit(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

// The base-colour texture of each material, resolved and loaded once per import however
// many groups use it.
using MaterialTextures =
    std::map<int, std::pair<std::filesystem::path, std::shared_ptr<const Image>>>;

void applyMaterial(const tinyobj::material_t& material, int materialId,
                   const std::filesystem::path& objFolder, const MtlReader& reader,
                   MaterialTextures& textures, ModelPart& part, Model& model) {
    part.color = {material.diffuse[0], material.diffuse[1], material.diffuse[2],
                  material.dissolve};
    part.metallic = clampToUnit(material.metallic);
    part.roughness = objMaterialRoughness(material.roughness, material.shininess);
    if (material.diffuse_texname.empty()) return;
    auto known = textures.find(materialId);
    if (known == textures.end()) {
        const std::filesystem::path* libraryFolder = reader.materialFolder(materialId);
        auto path = resolveModelReference(libraryFolder ? *libraryFolder : objFolder,
                                          material.diffuse_texname);
        model.dependencies.push_back(path);
        auto image = loadImageCached(path, true);
        known = textures.emplace(materialId, std::make_pair(std::move(path), std::move(image))).first;
    } else {
        model.dependencies.push_back(known->second.first);
    }
    part.texture = known->second.second;
}

struct ParsedObj {
    tinyobj::attrib_t attributes;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
};

// The library's reading of the OBJ, straight from the file's bytes as the budget scan passes
// them. The library's warnings become one warning of the model.
ParsedObj parseObj(const std::filesystem::path& objPath, MtlReader& reader, Model& model) {
    const AssetFileView file(objPath);
    BudgetedObjStream text(file.bytes());
    ParsedObj parsed;
    std::string warning;
    std::string error;
    bool loaded = false;
    try {
        loaded = tinyobj::LoadObj(&parsed.attributes, &parsed.shapes, &parsed.materials, &warning,
                                  &error, &text, &reader, true, true);
    } catch (...) {
        text.checkBudget();  // a file over the budget fails with that, whatever else went wrong
        throw;
    }
    text.checkBudget();
    if (!loaded) fail("Invalid OBJ: " + error);
    if (!warning.empty()) model.warnings.push_back(warning);
    return parsed;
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
    const std::filesystem::path objFolder = objPath.parent_path();
    MtlReader reader(objFolder, model);
    const ParsedObj parsed = parseObj(objPath, reader, model);
    const tinyobj::attrib_t& attributes = parsed.attributes;
    const std::vector<tinyobj::shape_t>& shapes = parsed.shapes;
    const std::vector<tinyobj::material_t>& materials = parsed.materials;
    MaterialTextures textures;
    if (attributes.vertices.size() > 3 * kMaxObjPositions) {
        fail("OBJ exceeds 3 million source vertices");
    }

    ShapeVertices vertices(attributes);
    for (size_t shapeIndex = 0; shapeIndex < shapes.size(); ++shapeIndex) {
        const tinyobj::mesh_t& faces = shapes[shapeIndex].mesh;
        std::map<int, FaceGroup> groups =
            faceGroups(faces, attributes.vertices.size() / 3,
                       assetKey + ":" + std::to_string(shapeIndex) + ":", build);
        vertices.startShape();
        forEachMaterialRun(faces, [&](int materialId, size_t first, size_t last) {
            FaceGroup& group = groups[materialId];
            for (size_t face = first; face < last; ++face) {
                // Every face before this one had three corners.
                if (faces.num_face_vertices[face] != 3 || 3 * face + 3 > faces.indices.size()) {
                    fail("OBJ contains a face that could not be triangulated");
                }
                for (size_t corner = 3 * face; corner < 3 * face + 3; ++corner) {
                    vertices.addCorner(faces.indices[corner], materialId, group);
                }
            }
        });
        for (auto& [materialId, group] : groups) {
            if (group.missingNormal) {
                for (Vertex& vertex : group.mesh->vertices) std::fill_n(vertex.normal, 3, 0.0f);
                generateNormals(*group.mesh);
            }
            ModelPart part;
            part.mesh = group.mesh;
            part.transform[5] = -1.0f;  // OBJ's Y axis is flipped
            if (materialId >= 0 && size_t(materialId) < materials.size()) {
                applyMaterial(materials[materialId], materialId, objFolder, reader, textures, part,
                              model);
            }
            model.parts.push_back(std::move(part));
        }
    }
    normalizeModel(model);
    return build;
}

}  // namespace qf
