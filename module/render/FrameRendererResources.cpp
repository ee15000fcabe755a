// The renderer's GPU resources that outlive a frame: artwork textures and mesh buffers,
// keyed by content, and the trimming of both caches and of the kept targets.
#include <stdexcept>
#include <string>

#include "render/CacheTrim.h"
#include "render/FrameRenderer.h"
#include "render/ImageContentKey.h"
#include "render/PipelineDescs.h"

namespace qf {

using Microsoft::WRL::ComPtr;

namespace {

bool hasTranslucentTexel(const std::vector<float>& rgba) {
    // The alpha is every fourth float, starting at index 3.
    for (size_t i = 3; i < rgba.size(); i += 4) {
        // Alphas at 0 or 1 (within the tolerances) do not count; a single alpha of 0.5 makes the
        // texture translucent.
        if (rgba[i] > 0.000001f && rgba[i] < 0.99999f) return true;
    }
    return false;
}

}  // namespace

void checkTextureSides(const char* what, uint32_t width, uint32_t height) {
    // Each side is checked on its own, so 16384 x 16384 passes and 16385 x 1 throws.
    if (width <= maxTextureSide && height <= maxTextureSide) return;
    throw std::runtime_error(std::string(what) + " too large for the renderer: " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels (at most " + std::to_string(maxTextureSide) +
                             " on each side)");
}

ComPtr<ID3D11ShaderResourceView> FrameRenderer::createArtworkTexture(const Image& image) {
    const uint64_t pixels = uint64_t{image.width} * image.height;
    // An image with no pixels or a wrong buffer length throws; a 2 x 3 image needs exactly 24
    // floats.
    if (pixels == 0 || image.rgba.size() != pixels * 4) throw std::runtime_error("Invalid texture buffer");
    checkTextureSides("Image", image.width, image.height);
    D3D11_TEXTURE2D_DESC desc =
        textureDesc(image.width, image.height, DXGI_FORMAT_R32G32B32A32_FLOAT, D3D11_BIND_SHADER_RESOURCE);
    // The texture is immutable, so its texels are given once at creation and never changed.
    desc.Usage = D3D11_USAGE_IMMUTABLE;
    // Each row holds width texels of four 4-byte floats, hence width * 16 bytes.
    const D3D11_SUBRESOURCE_DATA data{image.rgba.data(), image.width * 16, 0};
    ComPtr<ID3D11Texture2D> texture;
    call("Artwork texture", [&] { return device_->CreateTexture2D(&desc, &data, &texture); });
    ComPtr<ID3D11ShaderResourceView> view;
    call("Texture view", [&] { return device_->CreateShaderResourceView(texture.Get(), nullptr, &view); });
    return view;
}

const TextureEntry& FrameRenderer::getArtworkTexture(const Image& image, std::string& textureKey) {
    // The key is handed back through textureKey whether the texture is found or created.
    textureKey = imageContentKey(image);
    if (auto found = textureCache_.find(textureKey); found != textureCache_.end()) {
        // Stamping the current frame marks the entry as recently used, so trimming keeps it
        // longest.
        found->second.lastUsedFrame = frameCounter_;
        return found->second;
    }
    TextureEntry entry;
    entry.view = createArtworkTexture(image);
    entry.translucent = hasTranslucentTexel(image.rgba) ? 1 : 0;
    // The byte count is floats times 4, which equals width * height * 16.
    entry.bytes = image.rgba.size() * sizeof(float);
    entry.lastUsedFrame = frameCounter_;
    // The bytes are counted only after the texture and view are created; a throw above counts
    // nothing.
    textureBytes_ += entry.bytes;
    // References into the map stay valid until that entry is erased, and trimCaches is what erases
    // entries.
    return textureCache_.emplace(textureKey, std::move(entry)).first->second;
}

const MeshBuffers& FrameRenderer::createMeshBuffers(const DrawItem& item) {
    const Mesh& mesh = *item.mesh;
    // Buffers are found by mesh.key alone, so every mesh with the same key shares one pair.
    if (auto found = meshCache_.find(mesh.key); found != meshCache_.end()) {
        found->second.lastUsedFrame = frameCounter_;
        return found->second;
    }
    MeshBuffers buffers;
    buffers.indexCount = static_cast<uint32_t>(mesh.indices.size());
    const uint64_t vertexBytes = mesh.vertices.size() * sizeof(Vertex);
    const uint64_t indexBytes = mesh.indices.size() * sizeof(uint32_t);
    buffers.bytes = vertexBytes + indexBytes;
    buffers.lastUsedFrame = frameCounter_;

    D3D11_BUFFER_DESC desc{};
    desc.Usage = D3D11_USAGE_IMMUTABLE;
    desc.ByteWidth = static_cast<UINT>(vertexBytes);
    desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
    // The vertex and index buffers are immutable and filled from the mesh's arrays at creation.
    D3D11_SUBRESOURCE_DATA data{mesh.vertices.data(), 0, 0};
    call("Vertex buffer", [&] { return device_->CreateBuffer(&desc, &data, &buffers.vertexBuffer); });
    desc.ByteWidth = static_cast<UINT>(indexBytes);
    desc.BindFlags = D3D11_BIND_INDEX_BUFFER;
    // The same descriptor and data struct are reused for the index buffer, with only the width,
    // bind flag and source changed.
    data.pSysMem = mesh.indices.data();
    call("Index buffer", [&] { return device_->CreateBuffer(&desc, &data, &buffers.indexBuffer); });

    // A mesh is counted only once both buffers exist, so a failure leaves the totals unchanged.
    meshBytes_ += buffers.bytes;
    return meshCache_.emplace(mesh.key, std::move(buffers)).first->second;
}

void FrameRenderer::trimCaches() {
    // Meshes and textures each get their own gpuCacheBudget, with their byte totals updated as
    // entries go.
    trimToBudget(meshCache_, meshBytes_, gpuCacheBudget);
    trimToBudget(textureCache_, textureBytes_, gpuCacheBudget);
    keptTargets_.trimTo(keptTargetBudget);
}

}  // namespace qf
