#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "assets/GlbLayout.h"

namespace qf {

// Reads the elements of one accessor from its buffer's bytes, as glTF defines them: floats as
// stored, normalised integers scaled to 0..1 or -1..1, other integers as their value. An
// accessor whose elements do not all lie within its view and the buffer's bytes is not
// readable.
class GlbAccessorReader {
public:
    GlbAccessorReader(const GlbLayout& layout, const GlbLayout::Accessor& accessor,
                      std::span<const uint8_t> buffer);

    bool readable() const { return readable_; }
    size_t count() const { return count_; }

    // Whether the elements are floats as stored, to be copied rather than converted.
    bool holdsFloats() const;
    const uint8_t* element(size_t index) const { return first_ + index * stride_; }
    // The first `components` values of element `index` (at most the accessor's own count).
    void readFloats(size_t index, float* out, int components) const;
    // Elements [first, last) as 8-, 16- or 32-bit unsigned indices into out[first, last);
    // other component types give 0. Returns the largest.
    uint32_t readIndices(size_t first, size_t last, uint32_t* out) const;

private:
    float readFloat(const uint8_t* at) const;

    const uint8_t* first_ = nullptr;
    size_t count_ = 0;
    size_t stride_ = 0;
    int componentType_ = 0;
    size_t componentSize_ = 0;
    bool normalized_ = false;
    bool readable_ = false;
};

}  // namespace qf
