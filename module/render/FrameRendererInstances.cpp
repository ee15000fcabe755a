// The renderer's instance buffer: the frame's records go up in one mapping and each run of
// the draw list is one instanced call at its offset.
#include <algorithm>
#include <cstddef>

#include "render/FrameRenderer.h"

namespace qf {

namespace {

// The smallest power of two not below the count.
uint32_t instanceCapacityFor(size_t count) {
    // Callers pass at most maxInstancesPerUpload records; 5 gives 1, 2, 4, 8 and so 8, and 0 gives
    // 1.
    uint32_t capacity = 1;
    while (capacity < count) capacity *= 2;
    return capacity;
}

}  // namespace

void FrameRenderer::uploadInstances(std::span<const InstanceRecord> records) {
    // The resident range is cleared first. A list that is not uploaded then leaves nothing
    // resident, and drawRun writes each run itself.
    residentFirst_ = residentCount_ = 0;
    // An empty list writes nothing.
    if (records.empty() || records.size() > maxInstancesPerUpload) return;  // a larger list goes up run by run
    writeInstances(records);
    residentCount_ = static_cast<uint32_t>(records.size());
}

void FrameRenderer::drawRun(std::span<const DrawItem> items, std::span<const InstanceRecord> records,
                            const DrawRun& run) {
    // An empty run binds nothing and draws nothing.
    if (run.instanceCount == 0) return;
    const DrawItem& item = items[run.firstItem];
    ID3D11DeviceContext* context = context_.Get();
    // Artwork items use the border sampler at s0, and all other items use the wrapping sampler.
    ID3D11SamplerState* sampler = item.artwork ? pipeline_.artworkSampler.Get() : pipeline_.sampler.Get();
    context->PSSetSamplers(0, 1, &sampler);
    // Mesh buffers are made on the first draw of a mesh key and reused after that.
    const MeshBuffers& buffers = createMeshBuffers(item);
    context->IASetIndexBuffer(buffers.indexBuffer.Get(), DXGI_FORMAT_R32_UINT, 0);
    ID3D11ShaderResourceView* view = item.textureView.Get();
    context->PSSetShaderResources(0, 1, &view);

    // The range end is computed in 64 bits so that first plus count cannot wrap.
    const uint64_t residentEnd = uint64_t{residentFirst_} + residentCount_;
    // With records 0 to 999 resident, a run of 50 at 200 draws from buffer offset 200 without
    // another upload.
    if (run.firstInstance >= residentFirst_ && uint64_t{run.firstInstance} + run.instanceCount <= residentEnd) {
        drawResident(buffers, run.firstInstance - residentFirst_, run.instanceCount);
        return;
    }
    // The list was too large for one upload: this run goes up on its own, in pieces if need be.
    for (uint32_t done = 0; done < run.instanceCount; done += maxInstancesPerUpload) {
        const uint32_t count = std::min(maxInstancesPerUpload, run.instanceCount - done);
        writeInstances(records.subspan(run.firstInstance + done, count));
        // The piece just written becomes the resident range, because WRITE_DISCARD has replaced
        // the buffer's earlier contents.
        residentFirst_ = run.firstInstance + done;
        residentCount_ = count;
        drawResident(buffers, 0, count);
    }
}

void FrameRenderer::drawInstances(const DrawItem& item, std::span<const InstanceRecord> records) {
    const std::span<const DrawItem> one(&item, 1);
    uploadInstances(records);
    // drawRuns splits the single item into its runs, and each run draws from the records just
    // uploaded.
    for (const DrawRun& run : drawRuns(one)) drawRun(one, records, run);
}

void FrameRenderer::writeInstances(std::span<const InstanceRecord> records) {
    const size_t count = records.size();
    // The buffer only grows. The old one is released before the new one is created, and capacity
    // is zeroed so a failed creation leaves no stale size behind.
    if (count > instanceCapacity_) {
        instanceBuffer_.Reset();
        instanceCapacity_ = 0;
        const uint32_t capacity = instanceCapacityFor(count);
        D3D11_BUFFER_DESC desc{};
        desc.ByteWidth = capacity * sizeof(InstanceRecord);
        desc.Usage = D3D11_USAGE_DYNAMIC;
        desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
        call("Instance buffer", [&] { return device_->CreateBuffer(&desc, nullptr, &instanceBuffer_); });
        instanceCapacity_ = capacity;
    }
    ID3D11DeviceContext* context = context_.Get();
    D3D11_MAPPED_SUBRESOURCE mapped{};
    call("Map instances",
         [&] { return context->Map(instanceBuffer_.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped); });
    std::copy(records.begin(), records.end(), static_cast<InstanceRecord*>(mapped.pData));
    context->Unmap(instanceBuffer_.Get(), 0);
}

void FrameRenderer::drawResident(const MeshBuffers& buffers, uint32_t firstInstance, uint32_t instanceCount) {
    // Slot 0 supplies per-vertex data and slot 1 per-instance records, which matches the strides
    // below.
    ID3D11Buffer* vertexBuffers[] = {buffers.vertexBuffer.Get(), instanceBuffer_.Get()};
    const UINT strides[] = {sizeof(Vertex), sizeof(InstanceRecord)};
    const UINT offsets[] = {0, 0};
    context_->IASetVertexBuffers(0, 2, vertexBuffers, strides, offsets);
    // firstInstance becomes the start instance, so the draw reads records from that offset in the
    // instance buffer.
    context_->DrawIndexedInstanced(buffers.indexCount, instanceCount, 0, 0, firstInstance);
}

}  // namespace qf
