#include "assets/ImageCache.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "assets/AssetBytes.h"
#include "assets/AssetKey.h"
#include "assets/ImageDecoder.h"

namespace qf {

namespace {

struct ImageCache {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<const Image>> images;  // expired entries stay
};

ImageCache& imageCache() {
    static ImageCache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const Image> loadImageCached(const std::filesystem::path& path, bool srgb) {
    const std::string key = makeAssetKey(path) + (srgb ? ":s" : ":l");
    ImageCache& cache = imageCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto image = cache.images[key].lock()) return image;
    }
    // Two threads missing the same key both decode; the later store wins and both images are
    // equal.
    const std::vector<uint8_t> bytes = readAssetBytes(path);
    std::shared_ptr<const Image> image;
    try {
        image = decodeImage(bytes, key, srgb);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(textureErrorMessage(error.what(), path.string()));
    }
    std::lock_guard lock(cache.mutex);
    cache.images[key] = image;
    return image;
}

}  // namespace qf
