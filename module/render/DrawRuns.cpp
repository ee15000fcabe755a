#include "render/DrawRuns.h"

#include <algorithm>

namespace qf {

namespace {

// Within a frame one texture view stands for one texture content.
bool drawnAlike(const DrawItem& a, const DrawItem& b) {
    return (a.mesh == b.mesh || a.mesh->key == b.mesh->key) && a.textureView.Get() == b.textureView.Get() &&
           a.artwork == b.artwork && a.transparent == b.transparent;
}

}  // namespace

std::vector<DrawRun> drawRuns(std::span<const DrawItem> items) {
    std::vector<DrawRun> runs;
    uint32_t instances = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || !drawnAlike(items[i - 1], items[i])) runs.push_back({i, 0, instances, 0});
        DrawRun& run = runs.back();
        ++run.itemCount;
        run.instanceCount += static_cast<uint32_t>(items[i].instances.size());
        instances += static_cast<uint32_t>(items[i].instances.size());
    }
    return runs;
}

size_t recordCount(std::span<const DrawItem> items) {
    size_t count = 0;
    for (const DrawItem& item : items) count += item.instances.size();
    return count;
}

InstanceRecord* copyRecords(std::span<const DrawItem> items, size_t skip, size_t count, InstanceRecord* out) {
    for (const DrawItem& item : items) {
        if (count == 0) break;
        const size_t records = item.instances.size();
        if (skip >= records) {
            skip -= records;
            continue;
        }
        const size_t taken = std::min(records - skip, count);
        out = std::copy_n(item.instances.begin() + static_cast<ptrdiff_t>(skip), taken, out);
        skip = 0;
        count -= taken;
    }
    return out;
}

}  // namespace qf
