#include "render/ArtworkCapture.h"

#include <algorithm>

#include "host/AEError.h"
#include "render/ArtworkImageCache.h"
#include "render/HostPixels.h"
#include "render/ImageContentKey.h"
#include "render/WorldBase.h"

namespace qf {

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
    image->rgba = rgbaFromHost(base, rowBytes, type, image->width, image->height);
    image->key = imageContentKey(*image);
    return shareArtworkImage(std::move(image));
}

}  // namespace qf
