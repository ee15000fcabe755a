#include "assets/ModelCache.h"

#include <cctype>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/AssetKey.h"
#include "assets/GlbImporter.h"
#include "assets/ObjImporter.h"

namespace qf {

namespace {

constexpr size_t kMaxCachedModels = 32;

struct CachedModel {
    std::shared_ptr<const Model> model;
    std::vector<std::string> dependencyKeys;  // one per model->dependencies entry
};

struct ModelCache {
    std::mutex mutex;  // held for a whole import; taken before the image cache's, never after
    std::map<std::string, CachedModel> models;
};

ModelCache& modelCache() {
    static ModelCache cache;
    return cache;
}

bool isCurrent(const CachedModel& cached) {
    const auto& dependencies = cached.model->dependencies;
    for (size_t i = 0; i < dependencies.size(); ++i) {
        if (makeAssetKey(dependencies[i]) != cached.dependencyKeys[i]) return false;
    }
    return true;
}

std::string lowerCaseExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

uint64_t fingerprint(const std::vector<std::string>& keys, size_t first) {
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (size_t i = first; i < keys.size(); ++i) {
        for (unsigned char c : keys[i] + '\n') {
            hash ^= c;
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

// The renderer keeps GPU buffers by mesh key. A model read again because its material
// library, a buffer or a texture changed gets new keys, so no stale buffer is drawn.
void stampDependencyVersions(ModelBuild& build, const std::string& modelKey,
                             const std::vector<std::string>& dependencyKeys) {
    if (dependencyKeys.size() < 2) return;
    const std::string stamp = modelKey + "#" + std::to_string(fingerprint(dependencyKeys, 1));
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
        found != cache.models.end() && isCurrent(found->second)) {
        return found->second.model;
    }

    const std::string extension = lowerCaseExtension(path);
    ModelBuild build;
    if (extension == ".obj") build = importObjModel(path, key);
    else if (extension == ".glb") build = importGlbModel(path, key);
    else throw std::runtime_error("Import a static GLB or OBJ model");

    std::vector<std::string> dependencyKeys;
    for (const auto& dependency : build.model->dependencies) {
        dependencyKeys.push_back(makeAssetKey(dependency));
    }
    stampDependencyVersions(build, key, dependencyKeys);
    if (cache.models.size() >= kMaxCachedModels) cache.models.clear();
    std::shared_ptr<const Model> model = build.model;
    cache.models[key] = {model, std::move(dependencyKeys)};
    return model;
}

}  // namespace qf
