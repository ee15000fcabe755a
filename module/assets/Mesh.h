#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qf {

// One vertex, also the GPU vertex layout. The texture coordinate's v grows downwards.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(Vertex) == 32);

// A triangle mesh: three indices per triangle. Immutable once published; always shared
// through std::shared_ptr. The renderer keys its GPU buffers by `key`.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::string key;
};

}  // namespace qf
