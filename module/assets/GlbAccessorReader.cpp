#include "assets/GlbAccessorReader.h"

#include <cstring>
#include <limits>

namespace qf {

namespace {

template <typename T>
T load(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// An integer component as a float: divided by its type's largest value when normalised.
template <typename T>
float loadInteger(const uint8_t* at, bool normalized) {
    const auto value = load<T>(at);
    return normalized ? value / float(std::numeric_limits<T>::max()) : float(value);
}

}  // namespace

GlbAccessorReader::GlbAccessorReader(const tinygltf::Model& gltf,
                                     const tinygltf::Accessor& accessor)
    : count_(accessor.count),
      componentType_(accessor.componentType),
      normalized_(accessor.normalized) {
    const int32_t componentSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    const int32_t components = tinygltf::GetNumComponentsInType(accessor.type);
    if (count_ == 0) {
        readable_ = true;
        return;
    }
    if (componentSize <= 0 || components <= 0 || accessor.bufferView < 0 ||
        size_t(accessor.bufferView) >= gltf.bufferViews.size()) {
        return;
    }
    const tinygltf::BufferView& view = gltf.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || size_t(view.buffer) >= gltf.buffers.size()) return;
    const std::vector<unsigned char>& data = gltf.buffers[view.buffer].data;
    componentSize_ = size_t(componentSize);
    const size_t elementSize = componentSize_ * size_t(components);
    stride_ = view.byteStride != 0 ? view.byteStride : elementSize;
    // Checked in 64 bits against both the view and the loaded buffer.
    const uint64_t viewEnd = uint64_t{view.byteOffset} + view.byteLength;
    const uint64_t start = uint64_t{view.byteOffset} + accessor.byteOffset;
    const uint64_t end = start + uint64_t{stride_} * (count_ - 1) + elementSize;
    if (stride_ < elementSize || viewEnd > data.size() || end > viewEnd) return;
    first_ = data.data() + start;
    readable_ = true;
}

void GlbAccessorReader::readFloats(size_t index, float* out, int components) const {
    const uint8_t* at = element(index);
    for (int c = 0; c < components; ++c, at += componentSize_) {
        switch (componentType_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: out[c] = load<float>(at); break;
            case TINYGLTF_COMPONENT_TYPE_BYTE: out[c] = loadInteger<int8_t>(at, normalized_); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[c] = loadInteger<uint8_t>(at, normalized_); break;
            case TINYGLTF_COMPONENT_TYPE_SHORT: out[c] = loadInteger<int16_t>(at, normalized_); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                out[c] = loadInteger<uint16_t>(at, normalized_);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: out[c] = float(load<uint32_t>(at)); break;
            default: out[c] = 0.0f; break;
        }
    }
}

uint32_t GlbAccessorReader::readIndex(size_t index) const {
    const uint8_t* at = element(index);
    switch (componentType_) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return load<uint8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return load<uint16_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return load<uint32_t>(at);
        default: return 0;
    }
}

}  // namespace qf
