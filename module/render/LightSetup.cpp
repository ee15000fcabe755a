#include "render/LightSetup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "render/ViewMatrices.h"

namespace qf {

namespace {

constexpr float pi = 3.1415927f;
constexpr int parallelLight = 0, pointLight = 2;  // any other type is a spot

uint32_t facesOf(const FrameLight& light) { return light.type == pointLight ? 6 : 1; }

float radians(float degrees) { return degrees * pi / 180.0f; }

// The six 90-degree views of a point light, in the shader's cube-face order.
constexpr Vec3 cubeFaceAxes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// The scene's bounding sphere: centre and radius (a default box when nothing is drawn).
struct BoundingSphere {
    Vec3 centre{0, 0, 0};
    float radius = 0;
};

BoundingSphere boundingSphere(const SceneBox& box, uint32_t drawnParts) {
    BoundingSphere sphere;
    Vec3 halfSize{100, 100, 100};
    if (drawnParts > 0) {
        sphere.centre = (box.min + box.max) * 0.5f;
        halfSize = (box.max - box.min) * 0.5f;
    }
    sphere.radius = std::max(length(halfSize), 1.0f);
    return sphere;
}

// Orthographic along the light, covering the bounding sphere, which lies 1.1r to 3.1r ahead.
Matrix4 parallelShadowMatrix(const FrameLight& light, const BoundingSphere& sphere) {
    const float r = sphere.radius;
    const Vec3 d = normalizeOr(light.direction, {0, 0, -1});
    Matrix4 projection;
    projection[0] = projection[5] = 1.0f / r;
    projection[10] = 1.0f / (4.2f * r);
    return lookAt(sphere.centre - d * (2.1f * r), d, {0, 1, 0}) * projection;
}

// Perspective from the light's position, its depth range fitted to the bounding sphere.
// The shader's depth bias is a fixed step of stored depth, and at distance z a step of stored
// depth spans about z^2 / near times its size in world units. A near plane of at least a
// twentieth of the radius (and never below 0.1) keeps the bias a few units deep for a light
// inside or beside the sphere too. Parts nearer the light than that are clamped to it by the
// shadow rasterizer and still cast their shadows.
Matrix4 perspectiveShadowMatrix(const FrameLight& light, const Vec3& forward, float scale,
                                const BoundingSphere& sphere) {
    const float dist = length(sphere.centre - light.position);
    const float nearZ = std::max({0.5f * (dist - sphere.radius), 0.05f * sphere.radius, 0.1f});
    const float farZ = std::max(2.0f * sphere.radius + dist + 1.0f, nearZ + 1.0f);
    return lookAt(light.position, forward, {0, 1, 0}) * perspective(scale, scale, nearZ, farZ);
}

ShaderLight shaderLight(const FrameLight& light, float texelWorldSize) {
    ShaderLight l;
    l.positionType = {light.position[0], light.position[1], light.position[2], static_cast<float>(light.type)};
    l.directionCone = {light.direction[0], light.direction[1], light.direction[2],
                       std::cos(radians(light.coneAngle) / 2.0f)};
    l.colorIntensity = {light.color[0], light.color[1], light.color[2], light.intensity};
    l.options = {-1.0f, light.range, light.coneFeather, light.shadowDarkness};
    l.shadow = {texelWorldSize, 0, 0, 0};
    return l;
}

}  // namespace

std::vector<FrameLight> lightsToDraw(const std::vector<FrameLight>& frameLights) {
    if (!frameLights.empty()) return frameLights;
    FrameLight light;
    light.direction = {0.4f, 0.7f, 0.8f};
    light.intensity = 3.0f;
    light.range = 1000.0f;
    light.shadowDarkness = 1.0f;
    light.type = parallelLight;
    light.castsShadows = 1;
    return {light};
}

LightCounts checkLightLimits(const std::vector<FrameLight>& frameLights, bool anyPartDrawn) {
    const std::vector<FrameLight> lights = lightsToDraw(frameLights);
    if (lights.size() > maxShaderLights) {
        throw std::runtime_error("Quillform supports up to eight non-ambient lights per composition");
    }
    LightCounts counts;
    counts.lights = static_cast<uint32_t>(lights.size());
    if (!anyPartDrawn) return counts;
    for (const FrameLight& light : lights) {
        if (!light.castsShadows) continue;
        counts.shadowFaces += facesOf(light);
        if (counts.shadowFaces > maxShadowSlices) {
            throw std::runtime_error("Shadow map limit exceeded: sixteen faces, with six per point light");
        }
    }
    return counts;
}

uint32_t shadowMapSize(int quality) { return quality >= 2 ? 2048 : 512; }

LightCounts setupLights(const std::vector<FrameLight>& frameLights, const SceneBox& sceneBox, uint32_t drawnParts,
                        int quality, ShaderState& state) {
    const LightCounts counts = checkLightLimits(frameLights, drawnParts > 0);
    const std::vector<FrameLight> lights = lightsToDraw(frameLights);
    const uint32_t size = shadowMapSize(quality);
    const BoundingSphere sphere = boundingSphere(sceneBox, drawnParts);

    uint32_t slice = 0;
    for (size_t l = 0; l < lights.size(); ++l) {
        const FrameLight& light = lights[l];
        ShaderLight& shaderL = state.lights[l];
        shaderL = shaderLight(light, 2.0f * sphere.radius / static_cast<float>(size));
        if (drawnParts == 0 || !light.castsShadows) continue;
        shaderL.options[0] = static_cast<float>(slice);
        if (light.type == parallelLight) {
            state.shadowMatrices[slice++] = parallelShadowMatrix(light, sphere);
        } else if (light.type == pointLight) {
            for (const Vec3& axis : cubeFaceAxes) {
                state.shadowMatrices[slice++] = perspectiveShadowMatrix(light, axis, 1.0f, sphere);
            }
        } else {
            const float halfAngle = std::clamp(light.coneAngle, 1.0f, 179.0f) / 2.0f;
            const float scale = 1.0f / std::tan(radians(halfAngle));
            state.shadowMatrices[slice++] = perspectiveShadowMatrix(light, light.direction, scale, sphere);
        }
    }
    state.countQuality = {static_cast<float>(counts.lights), static_cast<float>(quality), static_cast<float>(size),
                          0.0f};
    return counts;
}

}  // namespace qf
