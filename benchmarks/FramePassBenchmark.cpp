// The frame pass against the floor of this machine, one scene shape per row at 1280x720 and
// final quality: renderScene beside a bare Direct3D frame on the same device that draws the
// same draw list with the same passes (every shadow face, the main pass, the resolve and the
// read-back) and nothing else. The bare frame makes its targets, shadow slices and instance
// buffer once, uploads the instances once per frame and draws each run of alike neighbours in
// the draw list as one instanced call. The two are timed alternately over several rounds, on
// the same device and under the same load, and compared by the median of their per-round
// ratios.
#include <d3d11.h>
#include <wrl/client.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Median.h"
#include "render/DrawList.h"
#include "render/DrawRuns.h"
#include "render/FrameCamera.h"
#include "render/FramePass.h"
#include "render/FrameTargets.h"
#include "render/LightSetup.h"
#include "render/PipelineDescs.h"
#include "render/PrimitiveMeshes.h"
#include "render/RendererSlots.h"
#include "render/ShadowMaps.h"

namespace {

using Microsoft::WRL::ComPtr;
using Clock = std::chrono::steady_clock;

constexpr uint32_t width = 1280, height = 720;
constexpr int quality = 2;
constexpr double frameGoal = 1.05;        // the frame pass against its bare frame
int rounds = 11;                          // per row; the first argument sets another number
constexpr double translucentGoal = 1.10;  // translucent 10,000 against opaque 10,000, both frame passes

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

qf::FrameLight parallelLight() {
    qf::FrameLight light;
    light.direction = {0.3f, 0.5f, 1.0f};
    light.intensity = 3;
    light.shadowDarkness = 0.8f;
    light.castsShadows = 1;
    return light;
}

// Cubes on a grid over the composition, turned so that three faces show, seen by the
// default camera under one parallel light that casts shadows.
qf::RenderFrame cubeFrame(int count, float alpha = 1.0f) {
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
        cube.color = {0.2f + 0.6f * (i % 5) / 4.0f, 0.5f, 0.8f, alpha};
        frame.objects.push_back(cube);
    }
    frame.lights = {parallelLight()};
    return frame;
}

// An opaque image whose texels differ with `seed`, so that no two seeds share a texture.
std::shared_ptr<qf::Image> patternImage(uint32_t side, int seed) {
    auto image = std::make_shared<qf::Image>();
    image->width = image->height = side;
    image->rgba.resize(size_t{side} * side * 4);
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x) {
            float* texel = &image->rgba[(size_t{y} * side + x) * 4];
            texel[0] = static_cast<float>((x + seed * 7) % side) / side;
            texel[1] = static_cast<float>((y + seed * 13) % side) / side;
            texel[2] = static_cast<float>((x ^ y) & 255) / 255.0f;
            texel[3] = 1.0f;
        }
    }
    image->key = "pattern:" + std::to_string(seed);
    return image;
}

qf::RenderFrame texturedFrame(int count, const std::vector<std::shared_ptr<qf::Image>>& textures) {
    qf::RenderFrame frame = cubeFrame(count);
    for (size_t i = 0; i < frame.objects.size(); ++i) frame.objects[i].texture = textures[i % textures.size()];
    return frame;
}

qf::RenderFrame pointLightFrame(int count) {
    qf::RenderFrame frame = cubeFrame(count);
    qf::FrameLight light = parallelLight();
    light.type = 2;
    light.position = {width / 2.0f, height / 2.0f, -300.0f};
    frame.lights = {light};
    return frame;
}

// One instanced call of the bare frame: a run of the draw list with its own mesh buffers.
struct BareRun {
    qf::MeshBuffers mesh;
    ComPtr<ID3D11ShaderResourceView> texture;
    bool artwork = false;
    bool transparent = false;
    UINT firstInstance = 0;
    UINT instances = 0;
};

// The frame's draw list drawn with nothing but the Direct3D calls a frame cannot do without.
// Everything that does not change between frames is made once.
class BareFrame {
public:
    BareFrame(qf::FrameRenderer& renderer, const qf::RenderFrame& frame) : renderer_(renderer) {
        std::lock_guard lock(renderer.frameLock());
        const qf::DrawList list = qf::buildDrawList(frame, renderer);
        records_ = list.records;
        for (const qf::DrawRun& run : qf::drawRuns(list.items)) {
            const qf::DrawItem& first = list.items[run.firstItem];
            runs_.push_back({renderer.createMeshBuffers(first), first.textureView, first.artwork != 0,
                             first.transparent != 0, run.firstInstance, run.instanceCount});
        }
        const qf::LightCounts counts = qf::setupLights(frame.lights, list.sceneBox, list.drawnParts, quality, state_);
        const qf::DepthRange range = qf::depthRange(list.sceneBox, list.drawnParts, frame.view);
        mainViewProjection_ = qf::frameViewProjection(frame, range);
        state_.cameraPosition = qf::cameraPosition(frame.view);
        state_.ambient = {frame.ambient[0], frame.ambient[1], frame.ambient[2], 1};
        samples_ = qf::frameSampleCount(renderer, quality, width, height);
        targets_ = qf::createFrameTargets(renderer, width, height, samples_);
        if (counts.shadowFaces > 0) {
            shadow_ = qf::createShadowTargets(renderer, static_cast<uint32_t>(state_.countQuality[2]),
                                              counts.shadowFaces);
        }

        D3D11_BUFFER_DESC desc{};
        desc.ByteWidth = static_cast<UINT>(records_.size() * sizeof(qf::InstanceRecord));
        desc.Usage = D3D11_USAGE_DYNAMIC;
        desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
        renderer.call("Bench instances", [&] { return renderer.device()->CreateBuffer(&desc, nullptr, &instances_); });
        renderer.context()->ClearState();
    }

    uint32_t drawCalls() const { return static_cast<uint32_t>(runs_.size() * (shadow_.faces + 1)); }
    uint32_t samples() const { return samples_; }
    uint32_t shadowFaces() const { return shadow_.faces; }
    const std::vector<float>& pixels() const { return pixels_; }

    void draw() {
        std::lock_guard lock(renderer_.frameLock());
        ID3D11DeviceContext* context = renderer_.context();
        const qf::RendererPipeline& pipeline = renderer_.pipeline();
        D3D11_MAPPED_SUBRESOURCE mapped{};
        renderer_.call("Bench map",
                       [&] { return context->Map(instances_.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped); });
        std::memcpy(mapped.pData, records_.data(), records_.size() * sizeof(qf::InstanceRecord));
        context->Unmap(instances_.Get(), 0);
        renderer_.bindSharedPipeline();

        const D3D11_VIEWPORT shadowViewport{0, 0, state_.countQuality[2], state_.countQuality[2], 0, 1};
        context->RSSetViewports(1, &shadowViewport);
        context->RSSetState(pipeline.shadowRasterizer.Get());
        context->PSSetShader(pipeline.shadowShader.Get(), nullptr, 0);
        context->OMSetDepthStencilState(pipeline.depth.Get(), 0);
        for (size_t face = 0; face < shadow_.faces; ++face) {
            state_.viewProjection = state_.shadowMatrices[face];
            renderer_.uploadState(state_);
            context->ClearDepthStencilView(shadow_.depthViews[face].Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
            context->OMSetRenderTargets(0, nullptr, shadow_.depthViews[face].Get());
            for (const BareRun& run : runs_) drawRun(run);
        }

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
        ID3D11ShaderResourceView* shadow = shadow_.view.Get();
        context->PSSetShaderResources(1, 1, &shadow);
        state_.viewProjection = mainViewProjection_;
        renderer_.uploadState(state_);
        for (const BareRun& run : runs_) {
            context->OMSetDepthStencilState(run.transparent ? pipeline.transparentDepth.Get() : pipeline.depth.Get(),
                                            0);
            drawRun(run);
        }
        context->OMSetRenderTargets(0, nullptr, nullptr);

        pixels_ = qf::readFrame(renderer_, targets_);
        context->ClearState();
    }

private:
    void drawRun(const BareRun& run) {
        ID3D11DeviceContext* context = renderer_.context();
        const qf::RendererPipeline& pipeline = renderer_.pipeline();
        ID3D11SamplerState* sampler = run.artwork ? pipeline.artworkSampler.Get() : pipeline.sampler.Get();
        context->PSSetSamplers(0, 1, &sampler);
        ID3D11Buffer* buffers[] = {run.mesh.vertexBuffer.Get(), instances_.Get()};
        const UINT strides[] = {sizeof(qf::Vertex), sizeof(qf::InstanceRecord)}, offsets[] = {0, 0};
        context->IASetVertexBuffers(0, 2, buffers, strides, offsets);
        context->IASetIndexBuffer(run.mesh.indexBuffer.Get(), DXGI_FORMAT_R32_UINT, 0);
        ID3D11ShaderResourceView* texture = run.texture.Get();
        context->PSSetShaderResources(0, 1, &texture);
        context->DrawIndexedInstanced(run.mesh.indexCount, run.instances, 0, 0, run.firstInstance);
    }

    qf::FrameRenderer& renderer_;
    std::vector<BareRun> runs_;
    std::vector<qf::InstanceRecord> records_;
    qf::ShaderState state_;
    qf::Matrix4 mainViewProjection_;
    uint32_t samples_ = 1;
    qf::FrameTargets targets_;
    qf::ShadowTargets shadow_;
    ComPtr<ID3D11Buffer> instances_;
    std::vector<float> pixels_;
};

struct RaceResult {
    double firstMs = 0;   // median
    double secondMs = 0;  // median
    double ratio = 0;     // median of each round's first / second
};

// Times two contenders in turns, once each per round, the order swapped every round so that
// neither always follows the other. Each round's ratio compares two frames drawn moments apart,
// so that a change of load between rounds cancels out; the ratios' median is the figure.
RaceResult race(const std::function<void()>& first, const std::function<void()>& second) {
    auto milliseconds = [](const std::function<void()>& draw) {
        const auto start = Clock::now();
        draw();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> firstTimes, secondTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        double a = 0, b = 0;
        if (round % 2 == 0) {
            a = milliseconds(first);
            b = milliseconds(second);
        } else {
            b = milliseconds(second);
            a = milliseconds(first);
        }
        firstTimes.push_back(a);
        secondTimes.push_back(b);
        ratios.push_back(a / b);
    }
    return {qfbench::median(firstTimes), qfbench::median(secondTimes), qfbench::median(ratios)};
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return INFINITY;
    float largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

struct Shape {
    const char* name;
    std::function<qf::RenderFrame()> make;
};


// One row: the frame pass and its bare frame, taking turns.
void runRow(const Shape& shape) {
    const bool warp = false;
    const qf::RenderFrame frame = shape.make();
    qf::RenderStats stats;
    std::vector<float> passPixels;
    auto pass = [&] { passPixels = qf::renderScene(frame, warp, &stats); };
    pass();  // uploads the meshes and textures and makes the renderer
    BareFrame bare(*qf::acquireRenderer(stats.usedWarp != 0), frame);
    bare.draw();
    const RaceResult result = race(pass, [&] { bare.draw(); });
    std::printf("%-22s %10.1f %8u %10.1f %8u %7.3f %6.2f %5s\n", shape.name, result.firstMs, stats.drawItems,
                result.secondMs, bare.drawCalls(), result.ratio, frameGoal, result.ratio <= frameGoal ? "yes" : "NO");
    const float difference = largestDifference(passPixels, bare.pixels());
    std::printf("%-22s (%u parts, %u shadow faces, %u samples%s; bare: %u faces, %u samples; pixels %s)\n", "",
                stats.drawnParts, stats.shadowFaces, stats.samples, stats.usedWarp ? ", on WARP" : "",
                bare.shadowFaces(), bare.samples(),
                difference == 0 ? "identical" : ("differ by up to " + std::to_string(difference)).c_str());
}

// Two shapes' frame passes taking turns.
void compareShapes(const Shape& shape, const Shape& against, double goal) {
    const qf::RenderFrame frame = shape.make(), otherFrame = against.make();
    auto pass = [&] { qf::renderScene(frame, false); };
    auto otherPass = [&] { qf::renderScene(otherFrame, false); };
    pass();
    otherPass();
    const RaceResult result = race(pass, otherPass);
    std::printf("%s %.1f ms against %s %.1f ms: ratio %.3f, goal %.2f, met %s\n", shape.name, result.firstMs,
                against.name, result.secondMs, result.ratio, goal, result.ratio <= goal ? "yes" : "NO");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) rounds = std::max(1, std::atoi(argv[1]));
    std::printf("Frame pass benchmark: %ux%u, quality %d, %s; median ratios of %d alternating rounds\n", width, height,
                quality, qf::rendererName(false).c_str(), rounds);
    std::printf("%-22s %10s %8s %10s %8s %7s %6s %5s\n", "shape", "frame ms", "batches", "bare ms", "draws", "ratio",
                "goal", "met");

    const std::vector<std::shared_ptr<qf::Image>> hundred = [] {
        std::vector<std::shared_ptr<qf::Image>> images;
        for (int i = 0; i < 100; ++i) images.push_back(patternImage(256, i));
        return images;
    }();
    const std::shared_ptr<qf::Image> sixteenMegapixels = patternImage(4096, 1000);

    const Shape opaqueThousand{"opaque 1,000", [] { return cubeFrame(1000); }};
    const Shape opaqueTenThousand{"opaque 10,000", [] { return cubeFrame(10000); }};
    const Shape translucentTenThousand{"translucent 10,000", [] { return cubeFrame(10000, 0.7f); }};
    const Shape hundredTextures{"100 textures", [&] { return texturedFrame(1000, hundred); }};
    const Shape oneLargeTexture{"one 16 MP texture", [&] { return texturedFrame(1000, {sixteenMegapixels}); }};
    const Shape pointLight{"point light, 6 faces", [] { return pointLightFrame(1000); }};

    for (const Shape* shape :
         {&opaqueThousand, &opaqueTenThousand, &translucentTenThousand, &hundredTextures, &oneLargeTexture, &pointLight}) {
        runRow(*shape);
    }
    std::printf("\n");
    compareShapes(translucentTenThousand, opaqueTenThousand, translucentGoal);
    return 0;
}
