#pragma once
#include <string>

#include "assets/Image.h"

namespace qf {

// The key of an image's pixels: "<width>x<height>:<hash>", the hash a 64-bit FNV-1a of the
// float bytes in memory order. Images with equal keys share one GPU texture.
std::string imageContentKey(const Image& image);

}  // namespace qf
