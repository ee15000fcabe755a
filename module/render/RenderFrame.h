#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "assets/ModelPart.h"
#include "math/Matrix4.h"

namespace qf {

// One non-ambient light of a frame.
struct FrameLight {
    std::array<float, 3> position{};           // world position, composition pixels
    std::array<float, 3> direction{0, 0, -1};  // unit vector along the light's +z axis
    std::array<float, 3> color{1, 1, 1};       // 0 to 1
    float intensity = 0.0f;                    // percentage / 100 * 3
    float range = 0.0f;                        // falloff distance, 0 for none
    float coneAngle = 60.0f;                   // full cone angle in degrees
    float coneFeather = 0.2f;                  // fraction
    float shadowDarkness = 0.0f;               // fraction
    int32_t type = 0;                          // 0 parallel, 1 spot, 2 point
    uint8_t castsShadows = 0;
};

// Everything the renderer needs to draw one composition frame.
struct RenderFrame {
    uint32_t width = 0;
    uint32_t height = 0;
    Matrix4 view;            // world to camera space
    float zoom = 0.0f;       // the camera's zoom in pixels
    float compWidth = 0.0f;
    float compHeight = 0.0f;
    float pixelAspect = 1.0f;
    std::vector<ModelPart> objects;
    std::vector<FrameLight> lights;
    std::array<float, 3> ambient{0.16f, 0.16f, 0.16f};
    int32_t quality = 1;
    std::function<void(unsigned done, unsigned total)> progress;
};

}  // namespace qf
