#pragma once
#include <array>

#include "assets/ModelPart.h"
#include "math/Matrix4.h"

namespace qf {

// The per-instance vertex record of one drawn part (input slot 1), 176 bytes.
struct InstanceRecord {
    Matrix4 world;                  // the part's transform
    Matrix4 normal;                 // transpose of the transform's inverse
    std::array<float, 4> color{};   // RGBA
    std::array<float, 4> params{};  // metallic, roughness, unlit, alpha cut-off
    std::array<float, 4> bias{};    // RGB, 0
};
static_assert(sizeof(InstanceRecord) == 176);

// The record of a part; throws "Non-invertible transform" when its transform is singular.
InstanceRecord makeInstanceRecord(const ModelPart& part);

}  // namespace qf
