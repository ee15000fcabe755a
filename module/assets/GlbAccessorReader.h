#pragma once
#include <cstddef>
#include <cstdint>

#include "assets/TinyGltf.h"

namespace qf {

// Reads the elements of one accessor from the loaded buffers, as glTF defines them: floats as
// stored, normalised integers scaled to 0..1 or -1..1, other integers as their value. An
// accessor whose elements do not all lie within its view and buffer is not readable.
class GlbAccessorReader {
public:
    GlbAccessorReader(const tinygltf::Model& gltf, const tinygltf::Accessor& accessor);

    bool readable() const { return readable_; }
    size_t count() const { return count_; }

    // `components` floats of element `index` (at most the accessor's own component count).
    void readFloats(size_t index, float* out, int components) const;
    // Element `index` as an 8-, 16- or 32-bit unsigned index; other component types give 0.
    uint32_t readIndex(size_t index) const;

private:
    const uint8_t* element(size_t index) const { return first_ + index * stride_; }

    const uint8_t* first_ = nullptr;
    size_t count_ = 0;
    size_t stride_ = 0;
    int componentType_ = 0;
    size_t componentSize_ = 0;
    bool normalized_ = false;
    bool readable_ = false;
};

}  // namespace qf
