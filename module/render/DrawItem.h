#pragma once
#include <d3d11.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>

#include "assets/Mesh.h"
#include "render/InstanceRecord.h"

namespace qf {

// One instanced draw: a mesh with one texture and sampler, and a record per instance, which
// lie together in the array of records the item belongs with.
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> textureView;  // bound at t0
    uint32_t firstInstance = 0;  // its records in that array
    uint32_t instanceCount = 0;
    uint8_t transparent = 0;  // a translucent part's own item
    uint8_t artwork = 0;      // captured artwork: the border sampler
    float depth = 0.0f;       // view-space depth of a translucent part's origin
};

}  // namespace qf
