/*
 * Hands out built-in shape meshes from one process-wide cache keyed by name and clamped
 * tessellation. Each mesh is built on the first request for its key, under the cache mutex.
 */
#include "render/PrimitiveMeshes.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

#include "render/PrimitiveGeometry.h"

namespace qf {

namespace {

struct PrimitiveMeshCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Mesh>> meshes;
};

PrimitiveMeshCache& primitiveMeshCache() {
    static PrimitiveMeshCache cache;
    return cache;
}

void buildShape(Mesh& mesh, const std::string& name, int segments, int rings) {
    if (name == "cube") return buildCube(mesh);
    if (name == "plane") return buildPlane(mesh);
    if (name == "sphere") return buildSphere(mesh, segments, rings);
    if (name == "torus") return buildTorus(mesh, segments, rings);
    if (name == "cylinder") return buildCylinder(mesh, segments);
    throw std::runtime_error("Unsupported primitive: " + name);
}

}  // namespace

std::shared_ptr<const Mesh> primitiveMesh(const std::string& name, int segments, int rings) {
    // E.g. segments 1 and rings 500 become 3 and 128, giving the key "sphere:3:128". Cube, plane
    // and cylinder also get distinct keys per rings value, though they don't use it.
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 128);
    std::string key = name + ":" + std::to_string(segments) + ":" + std::to_string(rings);

    // Held while building, so concurrent first requests for one key build it once.
    PrimitiveMeshCache& cache = primitiveMeshCache();
    std::lock_guard lock(cache.mutex);
    if (auto found = cache.meshes.find(key); found != cache.meshes.end()) return found->second;

    auto mesh = std::make_shared<Mesh>();
    // A throw here leaves no entry for the key, so a later request builds it again.
    buildShape(*mesh, name, segments, rings);
    mesh->key = key;
    // Returns the stored entry; the mesh is const from here on.
    return cache.meshes.emplace(std::move(key), std::move(mesh)).first->second;
}

}  // namespace qf
