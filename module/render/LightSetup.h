#pragma once
#include <cstdint>
#include <vector>

#include "render/RenderFrame.h"
#include "render/SceneBox.h"
#include "render/ShaderState.h"

namespace qf {

struct LightCounts {
    uint32_t lights = 0;
    uint32_t shadowFaces = 0;  // shadow-map slices, six per point light
};

// The lights a frame is drawn with: its own, or one default parallel light when it has none.
std::vector<FrameLight> lightsToDraw(const std::vector<FrameLight>& frameLights);

// Counts lights and shadow faces (none when nothing is drawn) and throws when either is over
// the shader's limit. Cheap, so a frame checks it before creating anything.
LightCounts checkLightLimits(const std::vector<FrameLight>& frameLights, bool anyPartDrawn);

// Square size of every shadow-map slice, in texels.
uint32_t shadowMapSize(int quality);

// Fills the light constants, `countQuality` and one shadow matrix per slice, fitted to the
// drawn geometry; throws on the light or face limit.
LightCounts setupLights(const std::vector<FrameLight>& frameLights, const SceneBox& sceneBox, uint32_t drawnParts,
                        int quality, ShaderState& state);

}  // namespace qf
