#include "assets/ModelCache.h"

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/AssetKey.h"
#include "assets/GlbImporter.h"
#include "assets/ObjImporter.h"
#include "assets/PathText.h"

namespace qf {

namespace {

constexpr size_t kMaxCachedModels = 32;

// The key of each distinct file a model was built from. A model names the same file many
// times (a texture per part, a buffer per accessor range), and each key costs file-system
// queries on every cache hit.
struct DependencyKey {
    std::filesystem::path path;
    std::string key;
};

struct CachedModel {
    std::shared_ptr<const Model> model;
    std::vector<DependencyKey> dependencyKeys;  // one per distinct path, in first-named order
};

struct ModelCache {
    std::mutex mutex;  // held for a whole import; taken before the image cache's, never after
    std::map<std::string, CachedModel> models;
};

ModelCache& modelCache() {
    static ModelCache cache;
    return cache;
}

// The model file itself was just keyed to find the entry.
bool isCurrent(const CachedModel& cached, const std::filesystem::path& modelPath) {
    for (const DependencyKey& dependency : cached.dependencyKeys) {
        if (dependency.path == modelPath) continue;
        if (makeAssetKey(dependency.path) != dependency.key) return false;
    }
    return true;
}

// The model file's own key is known already; every other distinct path is keyed once.
std::vector<DependencyKey> keyDependencies(const Model& model, const std::filesystem::path& path,
                                           const std::string& modelKey) {
    std::vector<DependencyKey> keys;
    std::set<std::filesystem::path> seen;
    for (const auto& dependency : model.dependencies) {
        if (!seen.insert(dependency).second) continue;
        keys.push_back({dependency, dependency == path ? modelKey : makeAssetKey(dependency)});
    }
    return keys;
}

uint64_t fingerprint(const std::vector<DependencyKey>& keys) {
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (const DependencyKey& dependency : keys) {
        for (unsigned char c : dependency.key + '\n') {
            hash ^= c;
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

// The renderer keeps GPU buffers by mesh key. A model read again because its material
// library, a buffer or a texture changed gets new keys, so no stale buffer is drawn.
void stampDependencyVersions(ModelBuild& build, const std::string& modelKey,
                             const std::vector<DependencyKey>& dependencyKeys) {
    std::vector<DependencyKey> others;
    for (const DependencyKey& dependency : dependencyKeys) {
        if (dependency.key != modelKey) others.push_back(dependency);
    }
    if (others.empty()) return;
    const std::string stamp = modelKey + "#" + std::to_string(fingerprint(others));
    for (const auto& mesh : build.meshes) {
        if (mesh->key.compare(0, modelKey.size(), modelKey) == 0) {
            mesh->key = stamp + mesh->key.substr(modelKey.size());
        }
    }
}

}  // namespace

std::shared_ptr<const Model> importModel(const std::filesystem::path& path) {
    ModelCache& cache = modelCache();
    std::lock_guard lock(cache.mutex);
    const std::string key = makeAssetKey(path);
    if (const auto found = cache.models.find(key);
        found != cache.models.end() && isCurrent(found->second, path)) {
        return found->second.model;
    }

    const std::string extension = lowerCaseExtension(path);
    ModelBuild build;
    if (extension == ".obj") build = importObjModel(path, key);
    else if (extension == ".glb") build = importGlbModel(path, key);
    else throw std::runtime_error("Import a static GLB or OBJ model");

    std::vector<DependencyKey> dependencyKeys = keyDependencies(*build.model, path, key);
    stampDependencyVersions(build, key, dependencyKeys);
    if (cache.models.size() >= kMaxCachedModels) cache.models.clear();
    std::shared_ptr<const Model> model = build.model;
    cache.models[key] = {model, std::move(dependencyKeys)};
    return model;
}

}  // namespace qf
