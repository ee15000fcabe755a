#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/OnceString.h"

namespace qf {

// A decoded picture: straight (not premultiplied) RGBA floats, rows from the top. Immutable
// once published; always shared through std::shared_ptr.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<float> rgba;  // width * height * 4
    std::string key;          // identity in the caches that hand images out
    // The key of the pixels by which the renderer shares GPU textures, worked out once per
    // image on first use (imageContentKey).
    OnceString contentKey;
};

}  // namespace qf
