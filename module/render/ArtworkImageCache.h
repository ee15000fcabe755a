#pragma once
#include <memory>

#include "assets/Image.h"

namespace qf {

// Makes equal captures of layer artwork share one image, so the renderer keeps one texture
// for them. Holds weak references only: an image lives while a frame's parts use it.
// Process-wide, any thread; its lock is held only for the lookup and store.

// The image published under the new image's key: an earlier one, still alive, with the very
// same pixels, or else the new image itself. The new image must carry its content key.
std::shared_ptr<const Image> shareArtworkImage(std::shared_ptr<const Image> image);

// Live and expired entries held now.
size_t artworkCacheEntries();

}  // namespace qf
