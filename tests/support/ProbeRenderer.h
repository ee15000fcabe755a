#pragma once
// A renderer of the test's own in place of the module's, for tests of the host's answers:
// its render entry runs a test function inside the host's render call.
#include <functional>

#include "hostapi/artisan.h"

namespace qftest {

// Registered with Simulator::renderer().useEntries(ProbeRenderer::entries()).
struct ProbeRenderer {
    // Runs inside each render call; its result is the entry's.
    static inline std::function<A_Err(const PR_InData&, PR_RenderContextH)> onRender;

    static PR_ArtisanEntryPoints entries() {
        PR_ArtisanEntryPoints e{};
        e.render_func = [](const PR_InData* in, PR_GlobalContextH, PR_InstanceContextH,
                           PR_RenderContextH context, PR_GlobalDataH, PR_InstanceDataH,
                           PR_RenderDataH) { return onRender(*in, context); };
        return e;
    }
};

}  // namespace qftest
