/*
 * Supplies the renderer's entry table. The global and frame set-up entries only store null data.
 * Each instance owns a memory handle of renderer settings: setup creates it, flatten copies it
 * into the host's saved form, and setdown frees it. Rendering itself goes to render.
 */
#include "render/ArtisanEntries.h"

#include <exception>

#include "host/HostLog.h"
#include "host/ModuleGlobals.h"
#include "host/SuiteHolder.h"
#include "render/FrameRender.h"
#include "render/RendererSettings.h"

namespace qf {

namespace {

A_Err artisanGlobalSetup(const PR_InData*, PR_GlobalContextH, PR_GlobalDataH* globalData) {
    // No global state is kept, so the output is set to null.
    if (globalData != nullptr) *globalData = nullptr;
    return A_Err_NONE;
}

A_Err artisanFrameSetup(const PR_InData*, PR_GlobalContextH, PR_InstanceContextH,
                        PR_RenderContextH, PR_GlobalDataH, PR_InstanceDataH,
                        PR_RenderDataH* renderData) {
    if (renderData != nullptr) *renderData = nullptr;
    return A_Err_NONE;
}

// A new settings handle: from the flattened settings when given (checked), else the
// defaults.
A_Err artisanSetupInstance(const PR_InData*, PR_GlobalContextH, PR_InstanceContextH,
                           PR_GlobalDataH, PR_InstanceFlags, PR_FlatHandle flat,
                           PR_InstanceDataH* instance) {
    try {
        *instance = nullptr;
        SuiteHolder<AEGP_MemorySuite1> memory(basicSuite);
        const RendererSettings settings =
            flat != nullptr ? readRendererSettings(*memory.get(), flat) : RendererSettings{};
        writeRendererSettings(*memory.get(), settings, instance);
        return A_Err_NONE;
    } catch (const std::exception& e) {
        hostLog(e.what());
        return 1;
    } catch (...) {
        return 1;
    }
}

A_Err artisanSetdownInstance(const PR_InData*, PR_GlobalContextH, PR_InstanceContextH,
                             PR_GlobalDataH, PR_InstanceDataH instance) {
    // An instance that never received a handle has nothing to free.
    if (instance == nullptr) return A_Err_NONE;
    try {
        SuiteHolder<AEGP_MemorySuite1> memory(basicSuite);
        // The host's own error code is passed back unchanged.
        return memory->AEGP_FreeMemHandle(instance);
    } catch (...) {
        return 1;
    }
}

// The host saves a checked copy of the instance's settings.
A_Err artisanFlattenInstance(const PR_InData* inData, PR_GlobalContextH global,
                             PR_InstanceContextH context, PR_GlobalDataH globalData,
                             PR_InstanceDataH instance, PR_FlatHandle* flat) {
    // The instance handle is passed where setup expects flattened data. Its settings are therefore
    // read and checked, and a fresh handle is written into flat, while the instance keeps its own.
    return artisanSetupInstance(inData, global, context, globalData, 0, instance, flat);
}

}  // namespace

PR_ArtisanEntryPoints artisanEntryPoints() {
    // Value-initialised, so any entry not set below stays null.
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
