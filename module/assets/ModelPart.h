#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "assets/Image.h"
#include "assets/Mesh.h"
#include "math/Matrix4.h"

namespace qf {

// One drawable piece: a mesh placed by a matrix, with its material. A value: copying it
// shares the mesh and the texture. The defaults draw an opaque, lit, white, half-rough
// dielectric.
struct ModelPart {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 transform;                          // mesh space to model or layer space
    std::array<float, 4> color{1, 1, 1, 1};     // multiplies the texture; alpha is opacity
    std::array<float, 3> bias{0, 0, 0};         // added to RGB after the multiplication
    float metallic = 0.0f;
    float roughness = 0.5f;                     // perceptual
    float unlit = 0.0f;                         // 1: textured colour without lighting
    float alphaCutoff = 0.0f;                   // samples at or below it are discarded
    std::shared_ptr<const Image> texture;       // null samples as opaque white
    uint8_t artwork = 0;                        // 1: captured layer artwork (clamped sampler)
};

}  // namespace qf
