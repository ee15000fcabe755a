#include "render/ArtworkCapture.h"

#include <algorithm>
#include <string>

#include "host/AEError.h"
#include "host/RecentCache.h"
#include "render/ArtworkImageCache.h"
#include "render/HostPixels.h"
#include "render/ImageContentKey.h"
#include "render/WorldBase.h"

namespace qf {

namespace {

// Every frame the host renders each layer's artwork afresh, and mostly it comes out as it did
// the frame before: captures are kept by the exact bytes the host rendered (type and size
// first), so the same bytes are converted once.
constexpr size_t keptCaptureBytes = 64u << 20;

SharedRecentCache<std::string, std::shared_ptr<const Image>>& keptCaptures() {
    static SharedRecentCache<std::string, std::shared_ptr<const Image>> images(keptCaptureBytes);
    return images;
}

}  // namespace

std::shared_ptr<const Image> imageFromWorld(const AEGP_WorldSuite3& worlds, AEGP_WorldH world) {
    A_long width = 0, height = 0;
    throwIfAeError(worlds.AEGP_GetSize(world, &width, &height));
    A_u_long rowBytes = 0;
    throwIfAeError(worlds.AEGP_GetRowBytes(world, &rowBytes));
    AEGP_WorldType type = AEGP_WorldType_NONE;
    throwIfAeError(worlds.AEGP_GetType(world, &type));

    auto image = std::make_shared<Image>();
    image->width = static_cast<uint32_t>(std::max<A_long>(width, 0));
    image->height = static_cast<uint32_t>(std::max<A_long>(height, 0));
    const void* base = worldBaseAddress(worlds, world, type);
    const uint32_t header[] = {static_cast<uint32_t>(type), image->width, image->height};
    std::string bytes(reinterpret_cast<const char*>(header), sizeof(header));
    appendPackedHostBytes(bytes, base, rowBytes, type, image->width, image->height);
    if (auto found = keptCaptures().find(bytes)) return *std::move(found);
    image->rgba = rgbaFromHost(base, rowBytes, type, image->width, image->height);
    image->key = imageContentKey(*image);
    std::shared_ptr<const Image> shared = shareArtworkImage(std::move(image));
    keptCaptures().insert(bytes, shared, bytes.size() + shared->rgba.size() * sizeof(float));
    return shared;
}

}  // namespace qf
