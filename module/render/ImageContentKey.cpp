#include "render/ImageContentKey.h"

#include <cstdint>

namespace qf {

namespace {

// Not the published FNV offset basis: keys made elsewhere in the module use this start
// value, so it must not change.
constexpr uint64_t hashStart = 0x14650FB0739D0383ull;
constexpr uint64_t fnvPrime = 0x100000001B3ull;

uint64_t fnv1a(const unsigned char* bytes, size_t count) {
    uint64_t hash = hashStart;
    for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * fnvPrime;
    return hash;
}

}  // namespace

const std::string& imageContentKey(const Image& image) {
    return image.contentKey.get([&] {
        const auto* bytes = reinterpret_cast<const unsigned char*>(image.rgba.data());
        const uint64_t hash = fnv1a(bytes, image.rgba.size() * sizeof(float));
        return std::to_string(image.width) + "x" + std::to_string(image.height) + ":" + std::to_string(hash);
    });
}

}  // namespace qf
