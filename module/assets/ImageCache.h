#pragma once
#include <filesystem>
#include <memory>

#include "assets/Image.h"

namespace qf {

// The decoded image of a texture file, shared by every caller that names the same unchanged
// file while anyone holds it. The cache keeps weak references only; a miss reads and decodes
// the file without holding the cache's lock. Lock order: the model cache's lock may be held
// when this is called, never the other way round.
std::shared_ptr<const Image> loadImageCached(const std::filesystem::path& path, bool srgb);

}  // namespace qf
