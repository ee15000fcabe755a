#pragma once
// Small scenes for the frame pass. The default camera looks along +z at the composition, so
// at z = 0 composition pixel (x, y) is frame pixel (x, y); nearer parts (z < 0) look larger.
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/FramePass.h"
#include "support/ErrorOf.h"
#include "render/PrimitiveMeshes.h"
#include "math/Vec3.h"

namespace scene {

constexpr bool hardware = false, warp = true;

inline qf::RenderFrame frame(uint32_t width, uint32_t height, float distance = 200) {
    qf::RenderFrame f;
    f.width = width;
    f.height = height;
    f.compWidth = static_cast<float>(width);
    f.compHeight = static_cast<float>(height);
    f.zoom = distance;
    f.view[12] = -f.compWidth * 0.5f;
    f.view[13] = -f.compHeight * 0.5f;
    f.view[14] = distance;
    return f;
}

// A mesh scaled by `size` and centred at `centre`.
inline qf::ModelPart part(const std::string& shape, qf::Vec3 centre, qf::Vec3 size) {
    qf::ModelPart p;
    p.mesh = qf::primitiveMesh(shape, 24, 12);
    p.transform[0] = size[0];
    p.transform[5] = size[1];
    p.transform[10] = size[2];
    p.transform[12] = centre[0];
    p.transform[13] = centre[1];
    p.transform[14] = centre[2];
    return p;
}

// An unlit plane of one colour facing the camera.
inline qf::ModelPart flat(qf::Vec3 centre, float side, std::array<float, 4> color) {
    qf::ModelPart p = part("plane", centre, {side, side, 1});
    p.color = color;
    p.unlit = 1;
    return p;
}

inline std::shared_ptr<qf::Image> image(uint32_t width, uint32_t height, std::array<float, 4> rgba) {
    auto result = std::make_shared<qf::Image>();
    result->width = width;
    result->height = height;
    for (uint32_t i = 0; i < width * height; ++i) result->rgba.insert(result->rgba.end(), rgba.begin(), rgba.end());
    return result;
}

inline std::array<float, 4> pixel(const std::vector<float>& pixels, const qf::RenderFrame& f, int x, int y) {
    const float* p = &pixels[(size_t{static_cast<size_t>(y)} * f.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The frame pixel a world point lands on (pixel aspect 1, composition the frame's size).
inline std::array<int, 2> pixelOf(const qf::RenderFrame& f, qf::Vec3 world) {
    const auto v = qf::projectPoint(f.view, world);
    return {static_cast<int>(f.width / 2.0f + f.zoom * v[0] / v[2]),
            static_cast<int>(f.height / 2.0f + f.zoom * v[1] / v[2])};
}


}  // namespace scene
