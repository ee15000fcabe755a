// The frame pass against the floor of this machine: 1,000 and 10,000 instanced cubes with a
// shadow-casting light at 1280x720 and final quality, drawn by renderScene and by a bare
// Direct3D frame on the same device that only uploads the instances, draws the shadow slice
// and the main pass once each, resolves and reads the image back.
#include <d3d11.h>
#include <wrl/client.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "render/DrawList.h"
#include "render/FrameCamera.h"
#include "render/FramePass.h"
#include "render/FrameTargets.h"
#include "render/LightSetup.h"
#include "render/PipelineDescs.h"
#include "render/PrimitiveMeshes.h"
#include "render/RendererSlots.h"

namespace {

using Microsoft::WRL::ComPtr;
using Clock = std::chrono::steady_clock;

constexpr uint32_t width = 1280, height = 720;
constexpr int quality = 2;

qf::Matrix4 rotation(float aboutX, float aboutY) {
    qf::Matrix4 x, y;
    x[5] = x[10] = std::cos(aboutX);
    x[6] = std::sin(aboutX);
    x[9] = -std::sin(aboutX);
    y[0] = y[10] = std::cos(aboutY);
    y[2] = -std::sin(aboutY);
    y[8] = std::sin(aboutY);
    return x * y;
}

// Cubes on a grid over the composition, turned so that three faces show, seen by the
// default camera under one parallel light that casts shadows.
qf::RenderFrame cubeFrame(int count) {
    qf::RenderFrame frame;
    frame.width = width;
    frame.height = height;
    frame.compWidth = width;
    frame.compHeight = height;
    frame.zoom = 1777.78f;
    frame.view[12] = -frame.compWidth / 2;
    frame.view[13] = -frame.compHeight / 2;
    frame.view[14] = frame.zoom;
    frame.quality = quality;
    const int columns = static_cast<int>(std::ceil(std::sqrt(count * 16.0 / 9.0)));
    const float spacing = static_cast<float>(width) / columns;
    const qf::Matrix4 turn = rotation(0.4f, 0.6f);
    for (int i = 0; i < count; ++i) {
        qf::ModelPart cube;
        cube.mesh = qf::primitiveMesh("cube", 24, 12);
        qf::Matrix4 place;
        place[0] = place[5] = place[10] = spacing * 0.6f;
        place[12] = (i % columns + 0.5f) * spacing;
        place[13] = (i / columns + 0.5f) * spacing;
        place[14] = static_cast<float>(i % 7) * spacing * 0.5f;
        cube.transform = turn * place;
        cube.color = {0.2f + 0.6f * (i % 5) / 4.0f, 0.5f, 0.8f, 1.0f};
        frame.objects.push_back(cube);
    }
    qf::FrameLight light;
    light.direction = {0.3f, 0.5f, 1.0f};
    light.intensity = 3;
    light.shadowDarkness = 0.8f;
    light.castsShadows = 1;
    frame.lights = {light};
    return frame;
}

// The same instances drawn with nothing but the Direct3D calls a frame cannot do without.
// Everything that does not change between frames is made once.
class BareFrame {
public:
    BareFrame(qf::FrameRenderer& renderer, const qf::RenderFrame& frame) : renderer_(renderer) {
        std::lock_guard lock(renderer.frameLock());
        const qf::DrawList list = qf::buildDrawList(frame, renderer);
        item_ = list.items.at(0);
        const qf::LightCounts counts = qf::setupLights(frame.lights, list.sceneBox, list.drawnParts, quality, state_);
        const qf::DepthRange range = qf::depthRange(list.sceneBox, list.drawnParts, frame.view);
        mainViewProjection_ = qf::frameViewProjection(frame, range);
        state_.cameraPosition = qf::cameraPosition(frame.view);
        state_.ambient = {frame.ambient[0], frame.ambient[1], frame.ambient[2], 1};
        shadowFaces_ = counts.shadowFaces;
        samples_ = qf::frameSampleCount(renderer, quality, width, height);
        targets_ = qf::createFrameTargets(renderer, width, height, samples_);
        createShadowMap(static_cast<UINT>(state_.countQuality[2]));

        ID3D11Device* device = renderer.device();
        D3D11_BUFFER_DESC desc{};
        desc.ByteWidth = static_cast<UINT>(item_.instances.size() * sizeof(qf::InstanceRecord));
        desc.Usage = D3D11_USAGE_DYNAMIC;
        desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
        renderer.call("Bench instances", [&] { return device->CreateBuffer(&desc, nullptr, &instances_); });
        mesh_ = &renderer.createMeshBuffers(item_);
        renderer.context()->ClearState();
    }

    uint32_t drawCalls() const { return 2; }
    uint32_t samples() const { return samples_; }
    uint32_t shadowFaces() const { return shadowFaces_; }

    void draw() {
        std::lock_guard lock(renderer_.frameLock());
        ID3D11DeviceContext* context = renderer_.context();
        const qf::RendererPipeline& pipeline = renderer_.pipeline();
        D3D11_MAPPED_SUBRESOURCE mapped{};
        renderer_.call("Bench map",
                       [&] { return context->Map(instances_.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped); });
        std::memcpy(mapped.pData, item_.instances.data(), item_.instances.size() * sizeof(qf::InstanceRecord));
        context->Unmap(instances_.Get(), 0);

        renderer_.bindSharedPipeline();
        ID3D11Buffer* buffers[] = {mesh_->vertexBuffer.Get(), instances_.Get()};
        const UINT strides[] = {sizeof(qf::Vertex), sizeof(qf::InstanceRecord)}, offsets[] = {0, 0};
        context->IASetVertexBuffers(0, 2, buffers, strides, offsets);
        context->IASetIndexBuffer(mesh_->indexBuffer.Get(), DXGI_FORMAT_R32_UINT, 0);
        ID3D11ShaderResourceView* white = pipeline.whiteTexture.Get();
        context->PSSetShaderResources(0, 1, &white);
        const auto instanceCount = static_cast<UINT>(item_.instances.size());

        const D3D11_VIEWPORT shadowViewport{0, 0, state_.countQuality[2], state_.countQuality[2], 0, 1};
        context->RSSetViewports(1, &shadowViewport);
        context->RSSetState(pipeline.shadowRasterizer.Get());
        context->PSSetShader(pipeline.shadowShader.Get(), nullptr, 0);
        context->OMSetDepthStencilState(pipeline.depth.Get(), 0);
        state_.viewProjection = state_.shadowMatrices[0];
        renderer_.uploadState(state_);
        context->ClearDepthStencilView(shadowDepth_.Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
        context->OMSetRenderTargets(0, nullptr, shadowDepth_.Get());
        context->DrawIndexedInstanced(mesh_->indexCount, instanceCount, 0, 0, 0);

        const float clear[4] = {0, 0, 0, 0};
        context->ClearRenderTargetView(targets_.frameView.Get(), clear);
        context->ClearDepthStencilView(targets_.depthView.Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
        ID3D11RenderTargetView* frameView = targets_.frameView.Get();
        context->OMSetRenderTargets(1, &frameView, targets_.depthView.Get());
        context->OMSetBlendState(pipeline.blend.Get(), nullptr, 0xFFFFFFFF);
        const D3D11_VIEWPORT viewport{0, 0, width, height, 0, 1};
        context->RSSetViewports(1, &viewport);
        context->RSSetState(pipeline.rasterizer.Get());
        context->PSSetShader(pipeline.pixelShader.Get(), nullptr, 0);
        ID3D11ShaderResourceView* shadow = shadowView_.Get();
        context->PSSetShaderResources(1, 1, &shadow);
        state_.viewProjection = mainViewProjection_;
        renderer_.uploadState(state_);
        context->DrawIndexedInstanced(mesh_->indexCount, instanceCount, 0, 0, 0);
        context->OMSetRenderTargets(0, nullptr, nullptr);

        pixels_ = qf::readFrame(renderer_, targets_);
        context->ClearState();
    }

private:
    void createShadowMap(UINT size) {
        ID3D11Device* device = renderer_.device();
        D3D11_TEXTURE2D_DESC desc = qf::textureDesc(size, size, DXGI_FORMAT_R32_TYPELESS,
                                                    D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_DEPTH_STENCIL);
        ComPtr<ID3D11Texture2D> texture;
        renderer_.call("Bench shadow map", [&] { return device->CreateTexture2D(&desc, nullptr, &texture); });
        D3D11_SHADER_RESOURCE_VIEW_DESC view{};
        view.Format = DXGI_FORMAT_R32_FLOAT;
        view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
        view.Texture2DArray.MipLevels = 1;
        view.Texture2DArray.ArraySize = 1;
        renderer_.call("Bench shadow view",
                       [&] { return device->CreateShaderResourceView(texture.Get(), &view, &shadowView_); });
        D3D11_DEPTH_STENCIL_VIEW_DESC depth{};
        depth.Format = DXGI_FORMAT_D32_FLOAT;
        depth.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2DARRAY;
        depth.Texture2DArray.ArraySize = 1;
        renderer_.call("Bench shadow depth",
                       [&] { return device->CreateDepthStencilView(texture.Get(), &depth, &shadowDepth_); });
    }

    qf::FrameRenderer& renderer_;
    qf::DrawItem item_;
    qf::ShaderState state_;
    qf::Matrix4 mainViewProjection_;
    uint32_t shadowFaces_ = 0, samples_ = 1;
    qf::FrameTargets targets_;
    ComPtr<ID3D11ShaderResourceView> shadowView_;
    ComPtr<ID3D11DepthStencilView> shadowDepth_;
    ComPtr<ID3D11Buffer> instances_;
    const qf::MeshBuffers* mesh_ = nullptr;
    std::vector<float> pixels_;
};

double milliseconds(const std::function<void()>& draw) {
    const auto start = Clock::now();
    draw();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const bool warp = false;
    std::printf("Frame pass benchmark: %ux%u, quality %d, one parallel light with shadows, %s\n", width, height,
                quality, qf::rendererName(warp).c_str());
    std::printf("%8s %14s %12s %12s %12s %8s\n", "cubes", "frame pass ms", "draw calls", "bare D3D ms", "draw calls",
                "ratio");
    for (int count : {1000, 10000}) {
        const qf::RenderFrame frame = cubeFrame(count);
        const int runs = count > 1000 ? 7 : 11;
        qf::RenderStats stats;
        auto pass = [&] { qf::renderScene(frame, warp, &stats); };
        pass();  // uploads the mesh and makes the renderer
        BareFrame bare(*qf::acquireRenderer(stats.usedWarp != 0), frame);
        auto bareDraw = [&] { bare.draw(); };
        bareDraw();
        // Alternating, so that both see the same state of the machine; medians resist outliers.
        std::vector<double> passTimes, bareTimes;
        for (int i = 0; i < runs; ++i) {
            passTimes.push_back(milliseconds(pass));
            bareTimes.push_back(milliseconds(bareDraw));
        }
        const double passMs = median(passTimes), bareMs = median(bareTimes);
        // Each draw item is drawn once per shadow slice and once in the main pass.
        const uint32_t passCalls = stats.drawItems * (stats.shadowFaces + 1);
        std::printf("%8d %14.2f %12u %12.2f %12u %8.2f\n", count, passMs, passCalls, bareMs, bare.drawCalls(),
                    passMs / bareMs);
        std::printf("         (%u parts, %u batches, %u shadow faces, %u samples%s;"
                    " bare: %u shadow face, %u samples)\n",
                    stats.drawnParts, stats.drawItems, stats.shadowFaces, stats.samples,
                    stats.usedWarp ? ", on WARP" : "", bare.shadowFaces(), bare.samples());
    }
    return 0;
}
