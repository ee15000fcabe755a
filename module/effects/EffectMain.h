#pragma once
// The three effects' exported entries and the dispatcher they share. Every command but render
// comes on the user-interface thread; render may run on several render threads at once.
#include "effects/EffectKind.h"
#include "hostapi/pf_command.h"

namespace qf {

// Runs one command for the effect `kind`; never lets an exception out.
PF_Err effectMain(EffectKind kind, PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                  PF_ParamDef* params[], PF_LayerDef* output, void* extra);

}  // namespace qf

extern "C" {
__declspec(dllexport) PF_Err QuillformEffectMain(PF_Cmd cmd, PF_InData* in_data,
                                                 PF_OutData* out_data, PF_ParamDef* params[],
                                                 PF_LayerDef* output, void* extra);
__declspec(dllexport) PF_Err QuillformEffectorMain(PF_Cmd cmd, PF_InData* in_data,
                                                   PF_OutData* out_data, PF_ParamDef* params[],
                                                   PF_LayerDef* output, void* extra);
__declspec(dllexport) PF_Err QuillformFieldMain(PF_Cmd cmd, PF_InData* in_data,
                                                PF_OutData* out_data, PF_ParamDef* params[],
                                                PF_LayerDef* output, void* extra);
}
