#pragma once
#include <string>

#include "assets/Image.h"

namespace qf {

// The key of an image's pixels: "<width>x<height>:<hash>", the hash a 64-bit FNV-1a of the
// float bytes in memory order. Images with equal keys share one GPU texture. Hashing a large
// image takes long, so the key is worked out once per image and kept with it.
const std::string& imageContentKey(const Image& image);

}  // namespace qf
