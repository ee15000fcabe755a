#include "render/RendererSlots.h"

#include <mutex>

#include "render/ProcessExit.h"

namespace qf {

namespace {

struct RendererSlots {
    std::mutex mutex;
    std::shared_ptr<FrameRenderer> hardware;
    std::shared_ptr<FrameRenderer> warp;

    // At unload the renderers go; when the whole process is ending they are left alone,
    // since releasing Direct3D objects during process exit can hang the host.
    ~RendererSlots() {
        if (!processIsExiting()) return;
        new std::shared_ptr<FrameRenderer>(std::move(hardware));
        new std::shared_ptr<FrameRenderer>(std::move(warp));
    }
};

RendererSlots& rendererSlots() {
    static RendererSlots slots;
    return slots;
}

}  // namespace

std::shared_ptr<FrameRenderer> acquireRenderer(bool warp) {
    RendererSlots& slots = rendererSlots();
    std::lock_guard lock(slots.mutex);
    std::shared_ptr<FrameRenderer>& slot = warp ? slots.warp : slots.hardware;
    // A frame still drawing on a lost renderer keeps it alive until that frame ends.
    if (slot && slot->deviceLost()) slot.reset();
    if (!slot) slot = std::make_shared<FrameRenderer>(warp);
    return slot;
}

}  // namespace qf
