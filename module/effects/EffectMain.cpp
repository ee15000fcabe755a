#include "effects/EffectMain.h"

#include "effects/EffectFailure.h"
#include "effects/EffectSetup.h"
#include "hostapi/pf_in_out_data.h"

namespace qf {

namespace {

// Only the input layer is read and only the output written: the picture is the renderer's.
PF_Err render(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output) {
    return in_data->utils->copy(in_data->effect_ref, &params[0]->u.ld, output, nullptr, nullptr);
}

PF_Err dispatch(EffectKind kind, PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                PF_ParamDef* params[], PF_LayerDef* output, void*) {
    switch (cmd) {
        case PF_Cmd_GLOBAL_SETUP: return globalSetup(in_data, out_data);
        case PF_Cmd_PARAMS_SETUP: return paramsSetup(kind, in_data, out_data);
        case PF_Cmd_RENDER: return render(in_data, params, output);
        default: return PF_Err_NONE;
    }
}

}  // namespace

PF_Err effectMain(EffectKind kind, PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                  PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
    return runEffectCommand(out_data, [&] {
        return dispatch(kind, cmd, in_data, out_data, params, output, extra);
    });
}

}  // namespace qf

PF_Err QuillformEffectMain(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                           PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
    return qf::effectMain(qf::EffectKind::Controller, cmd, in_data, out_data, params, output,
                          extra);
}

PF_Err QuillformEffectorMain(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                             PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
    return qf::effectMain(qf::EffectKind::Effector, cmd, in_data, out_data, params, output,
                          extra);
}

PF_Err QuillformFieldMain(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                          PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
    return qf::effectMain(qf::EffectKind::Field, cmd, in_data, out_data, params, output, extra);
}
