/*
 * Turns GLB mesh primitives into model parts. Meshes are read in parallel from per-buffer byte
 * spans, and a budget is charged for every instance. `readAhead` can pre-read meshes from the
 * binary chunk. `part` then checks each primitive against the loader's model, charges the budget,
 * and takes the mesh from the per-import cache, the read-ahead map or a fresh read. Each mesh is
 * added to the build once, and the material is applied to every instance.
 */
#include "assets/GlbPrimitive.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "assets/GlbAccessorReader.h"
#include "assets/ModelNormalization.h"
#include "assets/ParallelWork.h"

namespace qf {

namespace {

constexpr size_t kMaxGlbPrimitiveVertices = 3000000;
constexpr size_t kMaxGlbPrimitiveIndices = 9000000;
// Parallel work is cut into ranges of 65,536 elements; the same count is the threshold for
// treating a mesh as large.
constexpr size_t kElementsPerRange = size_t{1} << 16;

[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

// The limit itself passes: the 100,000th part is accepted and the 100,001st throws.
void checkBudget(uint64_t used, uint64_t limit) {
    if (used > limit) {
        fail("GLB model exceeds 100,000 parts, 12 million vertices or 12 million triangles "
             "across its mesh instances");
    }
}

// An index count of zero passes. Otherwise it must form whole triangles: 9,000,000 passes, while
// 9,000,003 (over the limit) and 7 (not a multiple of 3) fail.
bool validIndexCount(uint64_t count) { return count <= kMaxGlbPrimitiveIndices && count % 3 == 0; }

// The accessor an attribute names; the layout already checked every index.
const tinygltf::Accessor* attribute(const tinygltf::Model& gltf,
                                    const tinygltf::Primitive& primitive, const char* name) {
    const auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? nullptr : &gltf.accessors.at(found->second);
}

GlbAccessorReader reader(const GlbLayout& layout, int accessor, const GlbBufferBytes& buffers) {
    const GlbLayout::Accessor& record = layout.accessors[accessor];
    std::span<const uint8_t> bytes;
    // An accessor with no buffer view gets an empty span.
    if (record.bufferView >= 0) bytes = buffers[layout.bufferViews[record.bufferView].buffer];
    return GlbAccessorReader(layout, record, bytes);
}

// Vertices [first, last): a position each, with its normal and texture coordinate where the
// primitive has them; floats stored as floats are copied.
void readVertices(const GlbAccessorReader& positions, const GlbAccessorReader* normals,
                  const GlbAccessorReader* uvs, size_t first, size_t last, Vertex* vertices) {
    // A single attribute not stored as floats sends every vertex of the range through
    // `readFloats`.
    const bool copies = positions.holdsFloats() && (!normals || normals->holdsFloats()) &&
                        (!uvs || uvs->holdsFloats());
    for (size_t i = first; i < last; ++i) {
        Vertex& vertex = vertices[i];
        if (copies) {
            std::memcpy(vertex.position, positions.element(i), sizeof vertex.position);
            if (normals) std::memcpy(vertex.normal, normals->element(i), sizeof vertex.normal);
            if (uvs) std::memcpy(vertex.uv, uvs->element(i), sizeof vertex.uv);
        } else {
            positions.readFloats(i, vertex.position, 3);
            if (normals) normals->readFloats(i, vertex.normal, 3);
            if (uvs) uvs->readFloats(i, vertex.uv, 2);
        }
    }
}

// Runs each of the tasks, at once when the work is large.
void runTasks(const std::vector<std::function<void()>>& tasks, bool large) {
    // With a large mesh each task gets its own range so the tasks can run apart; otherwise all
    // tasks share one range and run in order.
    parallelFor(tasks.size(), large ? 1 : tasks.size(), [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) tasks[i]();
    });
}

// Whether the layout already shows the primitive passing the checks that `part` makes
// before reading: a triangle list's attributes of the right types and counts.
bool passesAttributeChecks(const GlbLayout& layout, const GlbLayout::Primitive& primitive) {
    if (primitive.position < 0) return false;
    const GlbLayout::Accessor& positions = layout.accessors[primitive.position];
    const uint64_t count = positions.count;
    if (positions.type != "VEC3" || count > kMaxGlbPrimitiveVertices) return false;
    if (primitive.normal >= 0 && (layout.accessors[primitive.normal].type != "VEC3" ||
                                  layout.accessors[primitive.normal].count != count)) {
        return false;
    }
    if (primitive.uv >= 0 && (layout.accessors[primitive.uv].type != "VEC2" ||
                              layout.accessors[primitive.uv].count != count)) {
        return false;
    }
    return true;
}

// A primitive without indices draws its positions in order, so six positions give six indices, or
// two triangles.
uint64_t indexCount(const GlbLayout& layout, const GlbLayout::Primitive& primitive) {
    return primitive.indices >= 0 ? layout.accessors[primitive.indices].count
                                  : layout.accessors[primitive.position].count;
}

}  // namespace

void GlbModelBudget::addPart() {
    // The counter grows before the check, so the call that crosses the limit is the one that
    // throws.
    ++parts;
    checkBudget(parts, kMaxGlbModelParts);
}

void GlbModelBudget::addVertices(uint64_t count) {
    vertices += count;
    checkBudget(vertices, kMaxGlbModelVertices);
}

void GlbModelBudget::addIndices(uint64_t count) {
    indices += count;
    // Three indices per triangle, so 36 million indices in all.
    checkBudget(indices, 3 * kMaxGlbModelTriangles);
}

GlbBufferBytes glbChunkBuffers(const GlbLayout& layout, std::span<const uint8_t> glb) {
    GlbBufferBytes buffers(layout.buffers.size());
    // Only buffer 0 can be the binary chunk, and only when it names no file and fits in it. A
    // 1,000-byte buffer in a 1,004-byte chunk gets a 1,000-byte span.
    if (!buffers.empty() && layout.buffers[0].uri.empty() &&
        layout.buffers[0].byteLength <= layout.binLength) {
        buffers[0] = std::span<const uint8_t>(glb.data() + layout.binOffset,
                                              static_cast<size_t>(layout.buffers[0].byteLength));
    }
    return buffers;
}

GlbBufferBytes glbLoadedBuffers(const GlbLayout& layout, std::span<const uint8_t> glb,
                                const tinygltf::Model& gltf) {
    GlbBufferBytes buffers = glbChunkBuffers(layout, glb);
    for (size_t i = 0; i < buffers.size() && i < gltf.buffers.size(); ++i) {
        // Spans taken here view the loader's own buffer data, so the `tinygltf::Model` must
        // outlive the returned buffers.
        if (buffers[i].empty()) buffers[i] = gltf.buffers[i].data;
    }
    return buffers;
}

GlbPrimitives::GlbPrimitives(const GlbLayout& layout, std::string assetKey, ModelBuild& build)
    : layout_(layout), assetKey_(std::move(assetKey)), build_(build) {}

std::shared_ptr<Mesh> GlbPrimitives::readMesh(const GlbBufferBytes& buffers, int meshIndex,
                                              int primitiveIndex, GlbModelBudget* budget) const {
    const GlbLayout::Primitive& primitive = layout_.meshes[meshIndex].primitives[primitiveIndex];
    auto mesh = std::make_shared<Mesh>();
    // Asset key "a", mesh 2, primitive 0 gives "a:mesh:2:0".
    mesh->key = assetKey_ + ":mesh:" + std::to_string(meshIndex) + ":" +
                std::to_string(primitiveIndex);

    const GlbAccessorReader positions = reader(layout_, primitive.position, buffers);
    if (!positions.readable()) fail("Cannot read GLB position");
    std::optional<GlbAccessorReader> normals, uvs;
    if (primitive.normal >= 0) {
        normals = reader(layout_, primitive.normal, buffers);
        if (!normals->readable()) fail("Invalid GLB normals");
    }
    if (primitive.uv >= 0) {
        uvs = reader(layout_, primitive.uv, buffers);
        if (!uvs->readable()) fail("Invalid GLB UVs");
    }
    // Every check that can fail runs before the vertex and index arrays are allocated. The budget
    // is charged here only when one is passed; `readAhead` passes none.
    const uint64_t count = indexCount(layout_, primitive);
    if (!validIndexCount(count)) fail("GLB triangle index count is invalid");
    if (budget) budget->addIndices(count);
    std::optional<GlbAccessorReader> indices;
    if (primitive.indices >= 0) {
        indices = reader(layout_, primitive.indices, buffers);
        if (!indices->readable()) fail("GLB accessor is out of bounds");
    }

    // Nothing can fail from here on, and a large mesh is made and read by several threads.
    const size_t vertexCount = positions.count();
    // For example, 40,000 vertices plus 30,000 indices makes 70,000, which is at least 65,536, so
    // the two resizes run as separate tasks.
    const bool large = vertexCount + count >= kElementsPerRange;
    runTasks({[&] { mesh->vertices.resize(vertexCount); },
              [&] { mesh->indices.resize(static_cast<size_t>(count)); }},
             large);
    // Each range writes only its own vertices, so the ranges need no lock.
    parallelFor(vertexCount, kElementsPerRange, [&](size_t first, size_t last) {
        readVertices(positions, normals ? &*normals : nullptr, uvs ? &*uvs : nullptr, first, last,
                     mesh->vertices.data());
    });
    uint32_t largest = 0;
    std::mutex largestMutex;
    // Each range finds its own largest index and takes the mutex once to merge it. Without an
    // index accessor, the indices count the vertices in order and the largest stays 0.
    parallelFor(static_cast<size_t>(count), kElementsPerRange, [&](size_t first, size_t last) {
        uint32_t* out = mesh->indices.data();
        uint32_t rangeLargest = 0;
        if (indices) {
            rangeLargest = indices->readIndices(first, last, out);
        } else {
            for (size_t i = first; i < last; ++i) out[i] = static_cast<uint32_t>(i);
        }
        std::lock_guard lock(largestMutex);
        largest = std::max(largest, rangeLargest);
    });
    // Bounds are checked only after every range is read. The `count > 0` test keeps an indexed
    // primitive with no indices and no vertices from failing on 0 ≥ 0.
    if (indices && count > 0 && largest >= mesh->vertices.size()) {
        fail("GLB vertex index is out of bounds");
    }
    // Normals are generated only when the primitive has none.
    if (!normals) generateNormals(*mesh);
    return mesh;
}

void GlbPrimitives::readAhead(const GlbBufferBytes& chunk) {
    uint64_t vertices = 0;
    uint64_t indices = 0;
    // Primitives are taken in node order. A primitive used by several nodes is read and counted
    // only once here, since its key is already in the map.
    for (const GlbLayout::Node& node : layout_.nodes) {
        if (node.mesh < 0) continue;
        const auto& primitives = layout_.meshes[node.mesh].primitives;
        for (size_t p = 0; p < primitives.size(); ++p) {
            const std::pair<int, int> key{node.mesh, static_cast<int>(p)};
            // A primitive failing the layout checks is skipped without being counted, and `part`
            // refuses it later.
            if (readAhead_.count(key) || !passesAttributeChecks(layout_, primitives[p])) continue;
            vertices += layout_.accessors[primitives[p].position].count;
            indices += indexCount(layout_, primitives[p]);
            // Once the running totals pass the model limits, everything remaining is left for
            // `part` to read.
            if (vertices > kMaxGlbModelVertices || indices > 3 * kMaxGlbModelTriangles) return;
            try {
                readAhead_[key] = readMesh(chunk, key.first, key.second, nullptr);
            } catch (const std::runtime_error&) {
                // The null entry stops a second attempt here. `part` then reads the primitive
                // again from its own buffers and reports the failure.
                readAhead_[key] = nullptr;  // left for its turn
            }
        }
    }
}

ModelPart GlbPrimitives::part(const tinygltf::Model& gltf, const GlbBufferBytes& buffers,
                              GlbMaterials& materials, int meshIndex, int primitiveIndex,
                              const Matrix4& transform) {
    const tinygltf::Primitive& primitive = gltf.meshes.at(meshIndex).primitives.at(primitiveIndex);
    // The part is counted before the checks, so a refused primitive still uses up one part.
    budget_.addPart();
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
    // Vertices and indices are charged on every call, so each instance of a shared mesh counts
    // again.
    budget_.addVertices(vertexCount);

    const std::pair<int, int> key{meshIndex, primitiveIndex};
    // Indexing inserts an empty entry. If `readMesh` throws, the entry stays null and a later call
    // reads the mesh again.
    std::shared_ptr<Mesh>& mesh = meshes_[key];
    if (mesh) {
        budget_.addIndices(mesh->indices.size());
    } else {
        // `extract` removes the read-ahead entry whether or not it holds a mesh. A null entry from
        // a failed read-ahead falls through to `readMesh`.
        if (auto ahead = readAhead_.extract(key); !ahead.empty() && ahead.mapped()) {
            mesh = std::move(ahead.mapped());
            budget_.addIndices(mesh->indices.size());
        } else {
            mesh = readMesh(buffers, meshIndex, primitiveIndex, &budget_);
        }
        // A mesh joins the build only on its first read; later instances share it through
        // `meshes_`.
        build_.meshes.push_back(mesh);
    }

    ModelPart part;
    part.mesh = mesh;
    part.transform = transform;
    // A negative material index leaves the part with its default material.
    if (primitive.material >= 0) materials.apply(primitive.material, part);
    return part;
}

}  // namespace qf
