#include "render/ArtworkImageCache.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace qf {

namespace {

// Beyond this many entries a miss first drops the expired ones, and clears the map when the
// live ones alone are still too many.
constexpr size_t entryLimit = 2048;

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<const Image>> entries;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

// Byte for byte: a float comparison would call -0 and 0 equal and NaN unequal to itself.
bool samePixels(const Image& a, const Image& b) {
    return a.rgba.size() == b.rgba.size() &&
           std::memcmp(a.rgba.data(), b.rgba.data(), a.rgba.size() * sizeof(float)) == 0;
}

}  // namespace

std::shared_ptr<const Image> shareArtworkImage(std::shared_ptr<const Image> image) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const auto found = c.entries.find(image->key);
    if (found != c.entries.end()) {
        // Equal keys may still hide different pixels: only equal bytes share.
        if (std::shared_ptr<const Image> cached = found->second.lock(); cached && samePixels(*cached, *image)) {
            return cached;
        }
    }
    if (c.entries.size() > entryLimit) {
        std::erase_if(c.entries, [](const auto& entry) { return entry.second.expired(); });
        if (c.entries.size() > entryLimit) c.entries.clear();
    }
    c.entries[image->key] = image;
    return image;
}

size_t artworkCacheEntries() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.entries.size();
}

}  // namespace qf
