#pragma once
#include <array>
#include <cstddef>

#include "math/Matrix4.h"

namespace qf {

// One light as the shader program's `State` constant buffer holds it: five float4 rows.
struct ShaderLight {
    std::array<float, 4> positionType{};    // position xyz; w type: 0 directional, 1 spot, 2 point
    std::array<float, 4> directionCone{};   // direction xyz; w cosine of half the cone angle
    std::array<float, 4> colorIntensity{};  // rgb; w intensity
    std::array<float, 4> options{};         // first shadow slice or -1, range, cone softness, shadow strength
    std::array<float, 4> shadow{};          // x normal offset in world units
};

constexpr int maxShaderLights = 8;
constexpr int maxShadowSlices = 16;

// The CPU image of the `State` constant buffer (register b0), laid out as HLSL packs it.
// Matrices are row-major with row vectors on both sides, so a Matrix4 copies in unchanged.
struct ShaderState {
    Matrix4 viewProjection;
    std::array<float, 4> cameraPosition{};
    std::array<float, 4> ambient{};
    std::array<float, 4> countQuality{};  // light count, quality, shadow-map size, 0
    ShaderLight lights[maxShaderLights];
    Matrix4 shadowMatrices[maxShadowSlices];
};

static_assert(sizeof(ShaderLight) == 80);
static_assert(offsetof(ShaderState, cameraPosition) == 64);
static_assert(offsetof(ShaderState, ambient) == 80);
static_assert(offsetof(ShaderState, countQuality) == 96);
static_assert(offsetof(ShaderState, lights) == 112);
static_assert(offsetof(ShaderState, shadowMatrices) == 752);
static_assert(sizeof(ShaderState) == 1776);

}  // namespace qf
