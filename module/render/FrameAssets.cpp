/*
 * Memoizes, per render call, the model and image each file name resolves to.
 */
#include "render/FrameAssets.h"

#include "assets/ImageCache.h"
#include "assets/ModelCache.h"
#include "host/ModelPath.h"

namespace qf {

std::shared_ptr<const Model> FrameAssets::model(const std::string& asset) {
    auto found = models_.find(asset);
    // importModel runs before emplace, so a failing import stores nothing and a later request
    // retries it.
    if (found == models_.end()) found = models_.emplace(asset, importModel(resolveModelPath(asset))).first;
    return found->second;
}

std::shared_ptr<const Image> FrameAssets::texture(const std::string& file) {
    auto found = textures_.find(file);
    if (found == textures_.end()) found = textures_.emplace(file, loadImageCached(resolveModelPath(file), true)).first;
    return found->second;
}

}  // namespace qf
