#pragma once
// One render call of the host into the renderer: what its render context and layer
// contexts stand for.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hostapi/canvas_suite.h"
#include "simulator/project/LayerInstances.h"
#include "simulator/images/Pixels.h"

namespace sim {

struct ProgressReport {
    A_long done;
    A_long total;
};

struct RenderCallState {
    std::string name;  // "render 3"
    std::shared_ptr<const LoadedProject> project;
    const Composition* comp = nullptr;
    A_Time time{0, 1};
    std::shared_ptr<WorldPixels> destination;
    AEGP_WorldH destinationHandle = nullptr;
    std::vector<LayerInstance> instances;
    std::vector<AEGP_RenderLayerContextH> layerContexts;
    int cancelAtProgress = 0;  // the k-th progress report answers "cancelled"; 0 never

    std::mutex mutex;
    std::vector<ProgressReport> progress;
};

struct LayerContextRecord {
    std::shared_ptr<RenderCallState> call;
    size_t index;

    const LayerInstance& instance() const { return call->instances[index]; }
};

}  // namespace sim
