/*
 * Decodes glTF accessor elements from a buffer's bytes. The constructor resolves the buffer view,
 * stride and first element once, and marks the reader readable only when every element fits.
 * readFloats and readIndices then step through elements by stride and convert each component by
 * its stored type.
 */
#include "assets/GlbAccessorReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace qf {

namespace {

// The glTF component-type codes.
constexpr int kByte = 5120, kUnsignedByte = 5121, kShort = 5122, kUnsignedShort = 5123,
              kUnsignedInt = 5125, kFloat = 5126;

template <typename T>
T load(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// An integer component as a float: when normalised, divided by its type's largest value and,
// for signed types, kept from going below -1.
template <typename T>
float loadInteger(const uint8_t* at, bool normalized) {
    const auto value = load<T>(at);
    if (!normalized) return float(value);
    // For int8_t, -128 / 127 is about -1.008 and is clamped to -1, while 127 gives exactly 1.
    return std::max(value / float(std::numeric_limits<T>::max()), -1.0f);
}

size_t componentCount(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4" || type == "MAT2") return 4;
    if (type == "MAT3") return 9;
    if (type == "MAT4") return 16;
    // An unknown type gives 0, which leaves the reader unreadable.
    return 0;
}

}  // namespace

GlbAccessorReader::GlbAccessorReader(const GlbLayout& layout, const GlbLayout::Accessor& accessor,
                                     std::span<const uint8_t> buffer)
    : count_(accessor.count),
      componentType_(accessor.componentType),
      componentSize_(glbComponentSize(accessor.componentType)),
      normalized_(accessor.normalized) {
    // An empty accessor reads nothing, so it counts as readable even without a buffer view.
    if (count_ == 0) {
        readable_ = true;
        return;
    }
    const size_t components = componentCount(accessor.type);
    if (componentSize_ == 0 || components == 0 || accessor.bufferView < 0) return;
    const GlbLayout::BufferView& view = layout.bufferViews[accessor.bufferView];
    const size_t elementSize = componentSize_ * components;
    // A view stride of 0 means the elements are tightly packed.
    stride_ = view.byteStride != 0 ? view.byteStride : elementSize;
    // Checked in 64 bits against both the view and the buffer's bytes; the layout's numbers
    // are unsigned and within the file's declared lengths.
    const uint64_t viewEnd = view.byteOffset + view.byteLength;
    const uint64_t start = view.byteOffset + accessor.byteOffset;
    // End of the last element: 10 VEC3 floats (12 bytes) at stride 16 starting at 100 give 100 +
    // 16 * 9 + 12 = 256.
    const uint64_t end = start + uint64_t{stride_} * (count_ - 1) + elementSize;
    // viewEnd below byteOffset means the 64-bit sum wrapped.
    if (stride_ < elementSize || viewEnd < view.byteOffset || viewEnd > buffer.size() ||
        start > viewEnd || end > viewEnd) {
        return;
    }
    first_ = buffer.data() + start;
    readable_ = true;
}

float GlbAccessorReader::readFloat(const uint8_t* at) const {
    switch (componentType_) {
        case kFloat: return load<float>(at);
        case kByte: return loadInteger<int8_t>(at, normalized_);
        case kUnsignedByte: return loadInteger<uint8_t>(at, normalized_);
        case kShort: return loadInteger<int16_t>(at, normalized_);
        case kUnsignedShort: return loadInteger<uint16_t>(at, normalized_);
        // An unsigned int is read as its value even when it is marked normalised.
        case kUnsignedInt: return float(load<uint32_t>(at));
        default: return 0.0f;
    }
}

bool GlbAccessorReader::holdsFloats() const { return componentType_ == kFloat; }

// There is no bounds check: index must be below count and the reader must be readable.
void GlbAccessorReader::readFloats(size_t index, float* out, int components) const {
    const uint8_t* at = element(index);
    for (int c = 0; c < components; ++c, at += componentSize_) out[c] = readFloat(at);
}

uint32_t GlbAccessorReader::readIndices(size_t first, size_t last, uint32_t* out) const {
    uint32_t largest = 0;
    // The generic lambda takes a value only to name the stored type.
    auto copy = [&](auto type) {
        using T = decltype(type);
        for (size_t i = first; i < last; ++i) {
            // out is written at the elements' own positions, so several calls can fill disjoint
            // ranges of one array.
            out[i] = load<T>(element(i));
            largest = std::max(largest, out[i]);
        }
    };
    switch (componentType_) {
        case kUnsignedByte: copy(uint8_t{}); break;
        case kUnsignedShort: copy(uint16_t{}); break;
        case kUnsignedInt: copy(uint32_t{}); break;
        default: std::fill(out + first, out + last, 0u); break;
    }
    return largest;
}

}  // namespace qf
