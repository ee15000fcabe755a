#include "render/DrawRuns.h"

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
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || !drawnAlike(items[i - 1], items[i])) runs.push_back({i, 0, items[i].firstInstance, 0});
        DrawRun& run = runs.back();
        ++run.itemCount;
        run.instanceCount += items[i].instanceCount;
    }
    return runs;
}

}  // namespace qf
