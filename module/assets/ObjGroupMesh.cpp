/*
 * Builds one material group's vertices and indices, giving each distinct triple of position,
 * normal and texture coordinate indices one vertex. build checks each corner's indices and asks
 * find for an equal vertex; if there is none, it checks the attributes and add appends one. find
 * starts at the position's slot in positions_, follows links_ to that position's earlier vertices,
 * and past kLongestChain of them looks in overflow_.
 */
#include "assets/ObjGroupMesh.h"

#include <algorithm>

namespace qf {

namespace {

constexpr size_t kMaxGroupVertices = 3000000;
constexpr size_t kLongestChain = 16;
constexpr uint32_t kNone = UINT32_MAX;

// True when element `index` of `width` floats runs past the array: with 9 normal floats, index 2
// ends at float 8 and passes, while index 3 ends at 11 and fails. The product is taken in 64 bits,
// so it cannot overflow int.
bool outside(int index, int width, size_t arrayLength) {
    return int64_t{index} * width + (width - 1) >= static_cast<int64_t>(arrayLength);
}

}  // namespace

size_t ObjGroupMeshBuilder::CornerHash::operator()(const CornerKey& key) const {
    uint64_t h = 0;
    for (int value : {key.position, key.normal, key.uv}) {
        h = (h ^ static_cast<uint32_t>(value)) * 0x9E3779B97F4A7C15ull;
    }
    return static_cast<size_t>(h ^ (h >> 32));
}

ObjGroupMeshBuilder::ObjGroupMeshBuilder(const tinyobj::attrib_t& attributes)
    : attributes_(attributes),
      positions_(attributes.vertices.size() / 3, PositionSlot{0, kNone, 0, 0}) {}

// `chained` counts the vertices passed over and stays 0 for a stale slot. overflow_ is searched
// only when the count reaches kLongestChain, since add stores nothing there before then.
inline uint32_t ObjGroupMeshBuilder::find(const tinyobj::index_t& corner, size_t& chained) const {
    const PositionSlot& slot = positions_[corner.vertex_index];
    if (slot.group != group_) return kNone;
    if (slot.normal == corner.normal_index && slot.uv == corner.texcoord_index) return slot.latest;
    chained = 1;
    for (uint32_t vertex = links_[slot.latest].next; vertex != kNone; vertex = links_[vertex].next) {
        const VertexLink& link = links_[vertex];
        if (link.normal == corner.normal_index && link.uv == corner.texcoord_index) return vertex;
        ++chained;
    }
    if (chained < kLongestChain) return kNone;
    const auto known =
        overflow_.find({corner.vertex_index, corner.normal_index, corner.texcoord_index});
    return known == overflow_.end() ? kNone : known->second;
}

// Runs only for a corner that gets a new vertex, because an equal earlier corner had the same
// indices and already passed. A negative index means the corner has none, and it is skipped.
inline const char* ObjGroupMeshBuilder::attributeProblem(const tinyobj::index_t& corner) const {
    if (corner.normal_index >= 0 && outside(corner.normal_index, 3, attributes_.normals.size())) {
        return "OBJ normal index is out of range";
    }
    if (corner.texcoord_index >= 0 && outside(corner.texcoord_index, 2, attributes_.texcoords.size())) {
        return "OBJ UV index is out of range";
    }
    return nullptr;
}

// A stored UV v of 0.25 becomes 0.75. Below kLongestChain the new vertex heads its position's
// chain, linked to the previous head only if the slot belongs to this group. Past it, the vertex
// goes to overflow_ and its link is never followed.
inline uint32_t ObjGroupMeshBuilder::add(const tinyobj::index_t& corner, size_t chained,
                                         Mesh& mesh, bool& missingNormal) {
    Vertex vertex{};
    std::copy_n(&attributes_.vertices[3 * size_t(corner.vertex_index)], 3, vertex.position);
    if (corner.normal_index >= 0) {
        std::copy_n(&attributes_.normals[3 * size_t(corner.normal_index)], 3, vertex.normal);
    } else {
        missingNormal = true;
    }
    if (corner.texcoord_index >= 0) {
        const float* uv = &attributes_.texcoords[2 * size_t(corner.texcoord_index)];
        vertex.uv[0] = uv[0];
        vertex.uv[1] = 1.0f - uv[1];
    }
    const auto index = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(vertex);
    PositionSlot& slot = positions_[corner.vertex_index];
    if (chained < kLongestChain) {
        links_.push_back({corner.normal_index, corner.texcoord_index,
                          slot.group == group_ ? slot.latest : kNone});
        slot = {group_, index, corner.normal_index, corner.texcoord_index};
    } else {
        links_.push_back({corner.normal_index, corner.texcoord_index, kNone});
        overflow_.emplace(CornerKey{corner.vertex_index, corner.normal_index, corner.texcoord_index},
                          index);
    }
    return index;
}

ObjCornerProblem ObjGroupMeshBuilder::build(const tinyobj::mesh_t& faces,
                                            std::span<const ObjFaceRun> runs, Mesh& mesh,
                                            bool& missingNormal) {
    ++group_;  // every slot of an earlier group goes stale
    links_.clear();
    overflow_.clear();
    for (const ObjFaceRun& run : runs) {
        for (size_t face = run.firstFace; face < run.lastFace; ++face) {
            // Every face before this one had three corners, or a lower corner is wrong.
            const size_t first = 3 * face;
            if (faces.num_face_vertices[face] != 3 || first + 3 > faces.indices.size()) {
                return {first, "OBJ contains a face that could not be triangulated"};
            }
            for (size_t corner = first; corner < first + 3; ++corner) {
                const tinyobj::index_t& index = faces.indices[corner];
                if (index.vertex_index < 0 || size_t(index.vertex_index) >= positions_.size()) {
                    return {corner, "OBJ vertex index is out of range"};
                }
                size_t chained = 0;
                uint32_t vertex = find(index, chained);
                if (vertex == kNone) {
                    if (const char* problem = attributeProblem(index)) return {corner, problem};
                    // Checked before add, so a group may hold exactly kMaxGroupVertices vertices.
                    if (mesh.vertices.size() >= kMaxGroupVertices) {
                        return {corner, "OBJ exceeds 3 million expanded vertices"};
                    }
                    vertex = add(index, chained, mesh, missingNormal);
                }
                mesh.indices.push_back(vertex);
            }
        }
    }
    // No problem reports corner SIZE_MAX, which never wins the lowest-corner comparison in
    // buildGroupMeshes.
    return {};
}

}  // namespace qf
