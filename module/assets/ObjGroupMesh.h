#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include <tiny_obj_loader.h>

#include "assets/Mesh.h"

namespace qf {

// A stretch [firstFace, lastFace) of a shape's faces that share one material.
struct ObjFaceRun {
    size_t firstFace;
    size_t lastFace;
};

// The first corner of a group that the file gets wrong: its place among the shape's corners
// (three per face) and the message it fails the import with.
struct ObjCornerProblem {
    size_t corner = SIZE_MAX;
    const char* message = nullptr;
};

// Builds the mesh of each face group of a shape from the library's corners: equal corners
// (position, normal and texture coordinate indices) within a group share one vertex, numbered
// in the order the group first names them. A group's result depends on its own faces only, so
// the groups of a shape may be built in any order; the first problem of the shape is the
// group problem at the lowest corner.
class ObjGroupMeshBuilder {
public:
    explicit ObjGroupMeshBuilder(const tinyobj::attrib_t& attributes);

    // Appends the group's vertices and indices to `mesh`, the faces of `runs` in file order.
    // Sets `missingNormal` when a corner has no normal. Stops at the first wrong corner.
    ObjCornerProblem build(const tinyobj::mesh_t& faces, std::span<const ObjFaceRun> runs,
                           Mesh& mesh, bool& missingNormal);

private:
    // The group's last vertex made from a position, with its normal and texture coordinate
    // indices at hand: most positions have one vertex per group.
    struct PositionSlot {
        uint32_t group;  // the group whose vertex `latest` is; a slot of another is stale
        uint32_t latest;
        int normal;
        int uv;
    };
    struct VertexLink {
        int normal;
        int uv;
        uint32_t next;  // the group's vertex made before it from the same position, or none
    };
    struct CornerKey {
        int position;
        int normal;
        int uv;
        bool operator==(const CornerKey&) const = default;
    };
    struct CornerHash {
        size_t operator()(const CornerKey& key) const;
    };

    uint32_t find(const tinyobj::index_t& corner, size_t& chained) const;
    const char* attributeProblem(const tinyobj::index_t& corner) const;
    uint32_t add(const tinyobj::index_t& corner, size_t chained, Mesh& mesh, bool& missingNormal);

    const tinyobj::attrib_t& attributes_;
    uint32_t group_ = 0;
    std::vector<PositionSlot> positions_;  // the vertices of a position are chained from it
    std::vector<VertexLink> links_;        // per vertex of the group being built
    // A position that a file names with very many normals or texture coordinates has the rest
    // of its vertices hashed, so no chain grows long.
    std::unordered_map<CornerKey, uint32_t, CornerHash> overflow_;
};

}  // namespace qf
