#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qf {

// Packs a mapped image of width x height RGBA floats whose rows start `rowPitch` bytes
// apart (drivers may pad each row) into a tight array, row 0 first.
std::vector<float> unpackRows(const void* source, size_t rowPitch, uint32_t width, uint32_t height);

}  // namespace qf
