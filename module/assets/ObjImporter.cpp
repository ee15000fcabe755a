#include "assets/ObjImporter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <tiny_obj_loader.h>

#include "assets/AssetFileView.h"
#include "assets/BudgetedObjStream.h"
#include "assets/ImageCache.h"
#include "assets/ModelNormalization.h"
#include "assets/ModelReference.h"
#include "assets/MtlReader.h"
#include "assets/MtllibLine.h"
#include "assets/ObjBudget.h"
#include "assets/ObjGroupMesh.h"

namespace qf {

namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// The faces of one shape that share one material, in file order.
struct FaceGroup {
    std::vector<ObjFaceRun> runs;
    size_t faces = 0;
    std::shared_ptr<Mesh> mesh;
    bool missingNormal = false;
};

int faceMaterial(const tinyobj::mesh_t& faces, size_t face) {
    return face < faces.material_ids.size() ? faces.material_ids[face] : -1;
}

// The shape's face groups in ascending material id, each mesh with room for its corners.
// Faces come in runs of one material, so a group is looked up per run.
std::map<int, FaceGroup> faceGroups(const tinyobj::mesh_t& faces, size_t positions,
                                    const std::string& keyPrefix, ModelBuild& build) {
    std::map<int, FaceGroup> groups;
    const size_t count = faces.num_face_vertices.size();
    for (size_t first = 0, last = 0; first < count; first = last) {
        const int materialId = faceMaterial(faces, first);
        for (last = first + 1; last < count && faceMaterial(faces, last) == materialId;) ++last;
        FaceGroup& group = groups[materialId];
        group.runs.push_back({first, last});
        group.faces += last - first;
    }
    for (auto& [materialId, group] : groups) {
        group.mesh = build.newMesh(keyPrefix + std::to_string(materialId));
        group.mesh->indices.reserve(3 * group.faces);
        group.mesh->vertices.reserve(std::min(3 * group.faces, positions));
    }
    return groups;
}

// Builds every group's mesh; throws the message of the shape's first wrong corner, the one
// a reading in file order meets first.
void buildGroupMeshes(const tinyobj::mesh_t& faces, std::map<int, FaceGroup>& groups,
                      ObjGroupMeshBuilder& builder) {
    ObjCornerProblem first;
    for (auto& [materialId, group] : groups) {
        const ObjCornerProblem problem = builder.build(faces, group.runs, *group.mesh, group.missingNormal);
        if (problem.corner < first.corner) first = problem;
    }
    if (first.message) fail(first.message);
}

float clampToUnit(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

// The base-colour texture of each material, resolved and loaded once per import however
// many groups use it.
using MaterialTextures =
    std::map<int, std::pair<std::filesystem::path, std::shared_ptr<const Image>>>;

void applyMaterial(const tinyobj::material_t& material, int materialId,
                   const std::filesystem::path& objFolder, const MaterialFolders& folders,
                   MaterialTextures& textures, ModelPart& part, Model& model) {
    part.color = {material.diffuse[0], material.diffuse[1], material.diffuse[2],
                  material.dissolve};
    part.metallic = clampToUnit(material.metallic);
    part.roughness = objMaterialRoughness(material.roughness, material.shininess);
    if (material.diffuse_texname.empty()) return;
    auto known = textures.find(materialId);
    if (known == textures.end()) {
        const auto libraryFolder = folders.find(materialId);
        auto path = resolveModelReference(
            libraryFolder != folders.end() ? libraryFolder->second : objFolder,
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
    MaterialFolders materialFolders;
};

// The library's reading of the OBJ, straight from the file's bytes as the budget scan passes
// them. The library's warnings become one warning of the model.
ParsedObj parseObj(const std::filesystem::path& objPath, Model& model) {
    const AssetFileView file(objPath);
    BudgetedObjStream text(file.bytes());
    const std::string_view objText(reinterpret_cast<const char*>(file.bytes().data()),
                                   file.bytes().size());
    // The parser reads line by line and asks for a line's libraries once it has read it.
    MtlReader reader(objPath.parent_path(), model,
                     [&] { return lineEndingAt(objText, text.bytesRead()); });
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
    parsed.materialFolders = reader.materialFolders();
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
    const ParsedObj parsed = parseObj(objPath, model);
    const tinyobj::attrib_t& attributes = parsed.attributes;
    const std::vector<tinyobj::shape_t>& shapes = parsed.shapes;
    const std::vector<tinyobj::material_t>& materials = parsed.materials;
    if (attributes.vertices.size() > 3 * kMaxObjPositions) {
        fail("OBJ exceeds 3 million source vertices");
    }

    MaterialTextures textures;
    ObjGroupMeshBuilder builder(attributes);
    for (size_t shapeIndex = 0; shapeIndex < shapes.size(); ++shapeIndex) {
        const tinyobj::mesh_t& faces = shapes[shapeIndex].mesh;
        std::map<int, FaceGroup> groups =
            faceGroups(faces, attributes.vertices.size() / 3,
                       assetKey + ":" + std::to_string(shapeIndex) + ":", build);
        buildGroupMeshes(faces, groups, builder);
        for (auto& [materialId, group] : groups) {
            if (group.missingNormal) {
                for (Vertex& vertex : group.mesh->vertices) std::fill_n(vertex.normal, 3, 0.0f);
                generateNormals(*group.mesh);
            }
            ModelPart part;
            part.mesh = group.mesh;
            part.transform[5] = -1.0f;  // OBJ's Y axis is flipped
            if (materialId >= 0 && size_t(materialId) < materials.size()) {
                applyMaterial(materials[materialId], materialId, objFolder,
                              parsed.materialFolders, textures, part, model);
            }
            model.parts.push_back(std::move(part));
        }
    }
    normalizeModel(model);
    return build;
}

}  // namespace qf
