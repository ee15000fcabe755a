#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "render/DrawItem.h"
#include "render/FrameRenderer.h"
#include "render/RenderFrame.h"
#include "render/SceneBox.h"

namespace qf {

// What one frame draws, in drawing order: opaque parts batched by mesh, texture and sampler
// in order of first appearance, then every translucent part on its own, farthest first.
// Every record lies in one array in that same order, each item naming its range of it.
struct DrawList {
    std::vector<DrawItem> items;
    std::vector<InstanceRecord> records;
    SceneBox sceneBox;        // around every drawn part
    uint32_t drawnParts = 0;  // parts that received an instance record
};

// The instance record of a part, or none when the part draws nothing: no mesh or indices,
// no opacity, or a transform that is singular or not finite.
std::optional<InstanceRecord> drawableRecord(const ModelPart& part);

// Groups the frame's parts, uploading their textures on the renderer; reports progress
// every 128 parts. Runs with the renderer's frame lock held.
DrawList buildDrawList(const RenderFrame& frame, FrameRenderer& renderer);

}  // namespace qf
