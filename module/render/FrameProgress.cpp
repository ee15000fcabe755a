/*
 * Wraps the host's artisan progress report as the frame's progress callback, so each report whose
 * host answer is nonzero becomes a thrown AEError.
 */
#include "render/FrameProgress.h"

#include "host/AEError.h"

namespace qf {

std::function<void(unsigned, unsigned)> frameProgressCallback(
    const SuiteHolder<AEGP_CanvasSuite14>& canvas, PR_RenderContextH context) {
    return [&canvas, context](unsigned done, unsigned total) {
        throwIfAeError(canvas->AEGP_ReportArtisanProgress(context, static_cast<A_long>(done),
                                                          static_cast<A_long>(total)));
    };
}

}  // namespace qf
