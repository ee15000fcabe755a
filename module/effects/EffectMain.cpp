/*
 * Routes every host command of the three effects. Each exported entry passes its kind to
 * effectMain, which runs dispatch inside runEffectCommand, so a thrown host code, a missing suite
 * or an exception becomes the command's result. dispatch hands set-up, change and visibility
 * commands to their own files, copies the input through for render, and draws only the title
 * strip.
 */
#include "effects/EffectMain.h"

#include "effects/EffectChanges.h"
#include "effects/EffectFailure.h"
#include "effects/EffectSetup.h"
#include "effects/ParamVisibility.h"
#include "effects/TitleStrip.h"
#include "hostapi/pf_extras.h"
#include "hostapi/pf_in_out_data.h"

namespace qf {

namespace {

// Only the input layer is read and only the output written: the picture is the renderer's.
PF_Err render(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output) {
    // Parameter 0 is the input layer, which the host passes ahead of the effect's own parameters.
    return in_data->utils->copy(in_data->effect_ref, &params[0]->u.ld, output, nullptr, nullptr);
}

// Only the draw event of the strip's control area (parameter 1) is the effect's own.
bool isTitleStripDraw(const PF_EventExtra* event) {
    // Draw events for other parameters, or for areas other than the control area, are left alone.
    return event != nullptr && event->e_type == PF_Event_DRAW && event->effect_win.index == 1 &&
           event->effect_win.area == PF_EA_CONTROL;
}

PF_Err dispatch(EffectKind kind, PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
    switch (cmd) {
        case PF_Cmd_GLOBAL_SETUP: return globalSetup(in_data, out_data);
        case PF_Cmd_PARAMS_SETUP: return paramsSetup(kind, in_data, out_data);
        case PF_Cmd_SEQUENCE_SETUP: return sequenceSetup(in_data, out_data);
        case PF_Cmd_RENDER: return render(in_data, params, output);
        case PF_Cmd_USER_CHANGED_PARAM:
            return userChangedParam(kind, in_data, out_data, params,
                                    static_cast<const PF_UserChangedParamExtra*>(extra));
        // The host sends this because the global flags ask for it. It runs the same visibility
        // rules as a user change, without forcing a rerender.
        case PF_Cmd_UPDATE_PARAMS_UI:
            updateParamVisibility(kind, in_data, params);
            return PF_Err_NONE;
        case PF_Cmd_EVENT: {
            auto* event = static_cast<PF_EventExtra*>(extra);
            // Any other event is passed over and still returns success.
            if (isTitleStripDraw(event)) drawTitleStrip(kind, in_data, params, *event);
            return PF_Err_NONE;
        }
        // Any command not listed succeeds without doing anything.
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

// Exported with C linkage; the three entries differ only in the kind they pass.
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
