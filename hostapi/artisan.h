#pragma once
// The host's 3D renderer interface: the entry table a renderer registers, and the handles
// the host passes to it. Render entries may run on several render threads at once.
#include "hostapi/basic_suite.h"
#include "hostapi/memory_suite.h"

// Shows `message` to the user; `error` is the code of the failure it reports. Called from
// the renderer entry the in-data was given to, on its thread.
using PR_MessageFunc = A_Err (*)(A_long error, const A_char* message);

// What the host tells every renderer entry about the call. Valid until the entry returns.
struct PR_InData {
    SPBasicSuite* pica_basicP;  // the basic suite for this call
    PR_MessageFunc msg_func;
};

using PR_GlobalContextH = struct PR_GlobalContextOpaque*;
using PR_InstanceContextH = struct PR_InstanceContextOpaque*;
using PR_RenderContextH = struct PR_RenderContextOpaque*;
using PR_GlobalDataH = AEGP_MemHandle;
using PR_InstanceDataH = AEGP_MemHandle;
using PR_RenderDataH = AEGP_MemHandle;
using PR_FlatHandle = AEGP_MemHandle;  // the instance data as saved in the project
using PR_InstanceFlags = A_long;

using PR_GlobalSetupFunc = A_Err (*)(const PR_InData* in_data, PR_GlobalContextH global_context,
                                     PR_GlobalDataH* global_data);
using PR_GlobalSetdownFunc = A_Err (*)(const PR_InData* in_data, PR_GlobalContextH global_context,
                                       PR_GlobalDataH global_data);
using PR_GlobalDoAboutFunc = A_Err (*)(const PR_InData* in_data, PR_GlobalContextH global_context,
                                       PR_GlobalDataH global_data);
using PR_InstanceSetupFunc = A_Err (*)(const PR_InData* in_data, PR_GlobalContextH global_context,
                                       PR_InstanceContextH instance_context,
                                       PR_GlobalDataH global_data, PR_InstanceFlags flags,
                                       PR_FlatHandle flat_data, PR_InstanceDataH* instance_data);
using PR_InstanceSetdownFunc = A_Err (*)(const PR_InData* in_data,
                                         PR_GlobalContextH global_context,
                                         PR_InstanceContextH instance_context,
                                         PR_GlobalDataH global_data,
                                         PR_InstanceDataH instance_data);
using PR_FlattenInstanceFunc = A_Err (*)(const PR_InData* in_data,
                                         PR_GlobalContextH global_context,
                                         PR_InstanceContextH instance_context,
                                         PR_GlobalDataH global_data,
                                         PR_InstanceDataH instance_data, PR_FlatHandle* flat_data);
using PR_InstanceDialogFunc = A_Err (*)(const PR_InData* in_data, PR_GlobalContextH global_context,
                                        PR_InstanceContextH instance_context,
                                        PR_GlobalDataH global_data,
                                        PR_InstanceDataH instance_data);
using PR_FrameSetupFunc = A_Err (*)(const PR_InData* in_data, PR_GlobalContextH global_context,
                                    PR_InstanceContextH instance_context,
                                    PR_RenderContextH render_context, PR_GlobalDataH global_data,
                                    PR_InstanceDataH instance_data, PR_RenderDataH* render_data);
using PR_RenderFunc = A_Err (*)(const PR_InData* in_data, PR_GlobalContextH global_context,
                                PR_InstanceContextH instance_context,
                                PR_RenderContextH render_context, PR_GlobalDataH global_data,
                                PR_InstanceDataH instance_data, PR_RenderDataH render_data);
using PR_FrameSetdownFunc = A_Err (*)(const PR_InData* in_data, PR_GlobalContextH global_context,
                                      PR_InstanceContextH instance_context,
                                      PR_RenderContextH render_context,
                                      PR_GlobalDataH global_data, PR_InstanceDataH instance_data,
                                      PR_RenderDataH render_data);
using PR_QueryFunc = A_Err (*)(const PR_InData* in_data, PR_GlobalContextH global_context,
                               PR_InstanceContextH instance_context,
                               PR_GlobalDataH global_data, PR_InstanceDataH instance_data,
                               A_long query_type, void* query);

// Entries ending in 0 may be null. The host copies the table at registration.
struct PR_ArtisanEntryPoints {
    PR_GlobalSetupFunc global_setup_func0;
    PR_GlobalSetdownFunc global_setdown_func0;
    PR_GlobalDoAboutFunc global_do_about_func0;
    PR_InstanceSetupFunc setup_instance_func0;
    PR_InstanceSetdownFunc setdown_instance_func0;
    PR_FlattenInstanceFunc flatten_instance_func0;
    PR_InstanceDialogFunc do_instance_dialog_func0;
    PR_FrameSetupFunc frame_setup_func0;
    PR_RenderFunc render_func;
    PR_FrameSetdownFunc frame_setdown_func0;
    PR_QueryFunc query_func0;
};
