#pragma once
#include <d3d11.h>
#include <wrl/client.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>

#include "assets/Image.h"
#include "render/D3DCheck.h"
#include "render/D3DFaultInjection.h"
#include "render/DrawItem.h"
#include "render/DrawRuns.h"
#include "render/KeptTargets.h"

namespace qf {

struct ShaderState;

// Direct3D 11 limit on a texture's width and height; larger images and frames are refused
// before any Direct3D call.
constexpr uint32_t maxTextureSide = D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION;

// The most instance records one upload holds: 92 MiB, within the 128 MiB that every Direct3D
// 11 device allows one buffer.
constexpr uint32_t maxInstancesPerUpload = 1u << 19;

// Throws "<what> too large for the renderer: ..." when a side exceeds maxTextureSide.
void checkTextureSides(const char* what, uint32_t width, uint32_t height);

// Vertex and index buffers of one mesh, kept across frames.
struct MeshBuffers {
    Microsoft::WRL::ComPtr<ID3D11Buffer> vertexBuffer;
    Microsoft::WRL::ComPtr<ID3D11Buffer> indexBuffer;
    uint32_t indexCount = 0;
    uint64_t bytes = 0;  // vertex plus index array bytes
    uint64_t lastUsedFrame = 0;
};

// The GPU texture of one artwork image, kept across frames.
struct TextureEntry {
    Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> view;
    uint64_t bytes = 0;  // width * height * 16
    uint64_t lastUsedFrame = 0;
    uint8_t translucent = 0;  // some texel's alpha lies strictly between 0.000001 and 0.99999
};

// The fixed objects every frame draws with.
struct RendererPipeline {
    Microsoft::WRL::ComPtr<ID3D11VertexShader> vertexShader;  // vs
    Microsoft::WRL::ComPtr<ID3D11PixelShader> pixelShader;    // ps
    Microsoft::WRL::ComPtr<ID3D11PixelShader> shadowShader;   // shadowPS
    Microsoft::WRL::ComPtr<ID3D11InputLayout> inputLayout;
    Microsoft::WRL::ComPtr<ID3D11Buffer> constants;  // ShaderState, b0
    Microsoft::WRL::ComPtr<ID3D11SamplerState> sampler;         // wrapping
    Microsoft::WRL::ComPtr<ID3D11SamplerState> artworkSampler;  // border
    Microsoft::WRL::ComPtr<ID3D11SamplerState> shadowSampler;   // comparison
    Microsoft::WRL::ComPtr<ID3D11RasterizerState> rasterizer;
    Microsoft::WRL::ComPtr<ID3D11RasterizerState> shadowRasterizer;
    Microsoft::WRL::ComPtr<ID3D11BlendState> blend;
    Microsoft::WRL::ComPtr<ID3D11DepthStencilState> depth;
    Microsoft::WRL::ComPtr<ID3D11DepthStencilState> transparentDepth;
    Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> whiteTexture;  // 1x1 (1, 1, 1, 1)
};

// One Direct3D 11 device (hardware or WARP) with the compiled shader program, the pipeline
// objects and the mesh and texture caches that outlive a frame. Everything but construction
// runs with the frame lock held.
class FrameRenderer {
public:
    explicit FrameRenderer(bool warp);
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    std::mutex& frameLock() { return frameLock_; }
    bool warp() const { return warp_; }
    // A call reported the device removed, reset or hung: the renderer cannot draw again.
    bool deviceLost() const;

    ID3D11Device* device() const { return device_.Get(); }
    ID3D11DeviceContext* context() const { return context_.Get(); }
    const RendererPipeline& pipeline() const { return pipeline_; }

    // Starts a frame: raises the frame counter that stamps cache use.
    uint64_t beginFrame() { return ++frameCounter_; }
    uint64_t frameCounter() const { return frameCounter_; }
    uint64_t meshBytes() const { return meshBytes_; }
    uint64_t textureBytes() const { return textureBytes_; }
    uint32_t instanceCapacity() const { return instanceCapacity_; }

    // Binds what both passes share: input layout, triangle lists, the vertex shader, the
    // constants at b0 for both stages, the wrapping sampler at s0 and the shadow sampler at s1.
    void bindSharedPipeline();
    void uploadState(const ShaderState& state);

    Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> createArtworkTexture(const Image& image);
    const TextureEntry& getArtworkTexture(const Image& image, std::string& textureKey);
    const MeshBuffers& createMeshBuffers(const DrawItem& item);
    // Writes a draw list's records into the instance buffer with one mapping. The buffer
    // grows to the smallest power of two that holds them and never shrinks. More than
    // maxInstancesPerUpload records are left for drawRun to upload run by run.
    void uploadInstances(std::span<const InstanceRecord> records);
    // One instanced call for a run of the items whose records were last given to
    // uploadInstances, with the mesh, texture and sampler of its first item.
    void drawRun(std::span<const DrawItem> items, std::span<const InstanceRecord> records, const DrawRun& run);
    // Uploads `records` and draws the item's range of them.
    void drawInstances(const DrawItem& item, std::span<const InstanceRecord> records);
    // Holds each cache to its byte budget, least recently used first, and what is kept of the
    // frames' targets to keptTargetBudget.
    void trimCaches();
    // The last frame's targets and shadow maps; released by trimCaches when too large and
    // with the renderer.
    KeptTargets& keptTargets() { return keptTargets_; }

    // Runs one labelled Direct3D call (returning an HRESULT) and throws through checkHResult
    // when it fails. Tests can make it fail on purpose (ScopedD3DFailure).
    template <class Call>
    void call(const char* label, Call&& d3dCall) {
        HRESULT hr = injectedD3DFailure(label, warp_);
        if (SUCCEEDED(hr)) hr = d3dCall();
        if (isDeviceLost(hr)) deviceLost_ = true;
        checkHResult(hr, label);
    }

private:
    void createPipeline();
    // Writes the records with one mapping.
    void writeInstances(std::span<const InstanceRecord> records);
    void drawResident(const MeshBuffers& buffers, uint32_t firstInstance, uint32_t instanceCount);

    std::mutex frameLock_;
    const bool warp_;
    std::atomic<bool> deviceLost_{false};
    Microsoft::WRL::ComPtr<ID3D11Device> device_;
    Microsoft::WRL::ComPtr<ID3D11DeviceContext> context_;
    RendererPipeline pipeline_;
    Microsoft::WRL::ComPtr<ID3D11Buffer> instanceBuffer_;
    uint32_t instanceCapacity_ = 0;  // in InstanceRecords
    // The range of the uploaded list's records that the buffer holds.
    uint32_t residentFirst_ = 0;
    uint32_t residentCount_ = 0;
    std::map<std::string, MeshBuffers> meshCache_;
    std::map<std::string, TextureEntry> textureCache_;
    uint64_t frameCounter_ = 0;
    uint64_t meshBytes_ = 0;
    uint64_t textureBytes_ = 0;
    KeptTargets keptTargets_;
};

}  // namespace qf
