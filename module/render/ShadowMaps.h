#pragma once
#include <d3d11.h>
#include <wrl/client.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "render/DrawList.h"
#include "render/DrawRuns.h"
#include "render/FrameRenderer.h"
#include "render/ShaderState.h"

namespace qf {

// The slices of `faces` shadow maps of `size` squared texels, one texture array.
ShadowTargets createShadowTargets(FrameRenderer& renderer, uint32_t size, uint32_t faces);

// Renders the depth of every draw item, run by run (`runs` are the list's drawRuns), into
// each shadow-map slice (one texture array, one slice per face, kept on the renderer between
// frames) and returns the array's view for the main pass; none when there are no faces.
// Expects the shared pipeline bound and the list's records uploaded
// (FrameRenderer::uploadInstances); leaves no target bound.
Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> renderShadowMaps(
    FrameRenderer& renderer, const DrawList& list, std::span<const DrawRun> runs,
    uint32_t faceCount, ShaderState& state, const std::function<void(unsigned, unsigned)>& progress);

}  // namespace qf
