#include "render/ArtisanEntries.h"

#include "host/HostLog.h"

namespace qf {

namespace {

// The renderer is not part of this build yet: every entry refuses with a logged reason.
A_Err notAvailable() {
    hostLog("Kivo Drift renderer is not available in this build");
    return 1;
}

A_Err artisanGlobalSetup(const PR_InData*, PR_GlobalContextH, PR_GlobalDataH*) {
    return notAvailable();
}
A_Err artisanSetupInstance(const PR_InData*, PR_GlobalContextH, PR_InstanceContextH,
                           PR_GlobalDataH, PR_InstanceFlags, PR_FlatHandle, PR_InstanceDataH*) {
    return notAvailable();
}
A_Err artisanSetdownInstance(const PR_InData*, PR_GlobalContextH, PR_InstanceContextH,
                             PR_GlobalDataH, PR_InstanceDataH) {
    return notAvailable();
}
A_Err artisanFlattenInstance(const PR_InData*, PR_GlobalContextH, PR_InstanceContextH,
                             PR_GlobalDataH, PR_InstanceDataH, PR_FlatHandle*) {
    return notAvailable();
}
A_Err artisanFrameSetup(const PR_InData*, PR_GlobalContextH, PR_InstanceContextH,
                        PR_RenderContextH, PR_GlobalDataH, PR_InstanceDataH, PR_RenderDataH*) {
    return notAvailable();
}
A_Err render(const PR_InData*, PR_GlobalContextH, PR_InstanceContextH, PR_RenderContextH,
             PR_GlobalDataH, PR_InstanceDataH, PR_RenderDataH) {
    return notAvailable();
}

}  // namespace

PR_ArtisanEntryPoints artisanEntryPoints() {
    PR_ArtisanEntryPoints entries{};
    entries.global_setup_func0 = artisanGlobalSetup;
    entries.setup_instance_func0 = artisanSetupInstance;
    entries.setdown_instance_func0 = artisanSetdownInstance;
    entries.flatten_instance_func0 = artisanFlattenInstance;
    entries.frame_setup_func0 = artisanFrameSetup;
    entries.render_func = render;
    return entries;
}

}  // namespace qf
