#include "simulator/effects/EffectInstance.h"

#include <stdexcept>

#include "simulator/HostState.h"

namespace sim {

namespace {

void storeValue(PF_ParamDef& def, double value) {
    switch (def.param_type) {
        case PF_Param_FLOAT_SLIDER: def.u.fs_d.value = value; break;
        case PF_Param_POPUP: def.u.pd.value = static_cast<A_long>(value); break;
        case PF_Param_CHECKBOX: def.u.bd.value = value != 0 ? 1 : 0; break;
        default:
            throw std::logic_error("parameter type " + std::to_string(def.param_type) +
                                   " has no value the user sets this way");
    }
}

}  // namespace

EffectInstance::EffectInstance(EffectHost& host, EffectPlugin& plugin)
    : host_(host), plugin_(plugin), params_(plugin.params) {}

int EffectInstance::indexOf(const std::string& name) const {
    for (size_t i = 1; i < params_.size(); ++i) {
        if (paramName(params_[i].def) == name) return static_cast<int>(i);
    }
    throw std::logic_error("no parameter " + name);
}

EffectCommandResult EffectInstance::command(PF_Cmd cmd, void* extra, PF_LayerDef* output) {
    return host_.run(plugin_, this, cmd, params_, output, extra);
}

EffectCommandResult EffectInstance::render(const PF_LayerDef& input, PF_LayerDef& output) {
    params_.at(0).def.u.ld = input;
    EffectCommandResult result = command(PF_Cmd_RENDER, nullptr, &output);
    params_.at(0).def.u.ld = PF_LayerDef{};
    return result;
}

EffectCommandResult EffectInstance::userChangedParam(PF_ParamIndex index) {
    PF_UserChangedParamExtra extra{index};
    return command(PF_Cmd_USER_CHANGED_PARAM, &extra);
}

std::optional<EffectCommandResult> EffectInstance::change(int index, double value) {
    PF_ParamDef& def = params_.at(static_cast<size_t>(index)).def;
    storeValue(def, value);
    if ((def.flags & PF_ParamFlag_SUPERVISE) == 0) return std::nullopt;
    return userChangedParam(index);
}

std::optional<EffectCommandResult> EffectInstance::press(int index) {
    const PF_ParamDef& def = params_.at(static_cast<size_t>(index)).def;
    if (def.param_type != PF_Param_BUTTON) throw std::logic_error("parameter is not a button");
    if ((def.flags & PF_ParamFlag_SUPERVISE) == 0) return std::nullopt;
    return userChangedParam(index);
}

EffectCommandResult EffectInstance::updateParamsUi() {
    return command(PF_Cmd_UPDATE_PARAMS_UI);
}

EffectInstance::Drawn EffectInstance::drawControl(int index, PF_Rect frame) {
    const PF_ParamDef& def = params_.at(static_cast<size_t>(index)).def;
    if ((def.ui_flags & PF_PUI_CONTROL) == 0 || !plugin_.customUi ||
        (plugin_.ui.events & PF_CustomEFlag_EFFECT) == 0) {
        throw std::logic_error("the host draws parameter " + std::to_string(index) + " itself");
    }
    PF_EventExtra extra{};
    extra.e_type = PF_Event_DRAW;
    extra.effect_win = {index, PF_EA_CONTROL, frame};
    return event(extra);
}

EffectInstance::Drawn EffectInstance::event(PF_EventExtra extra) {
    DrawingState& drawing = currentHost().drawing;
    extra.contextH = drawing.beginDraw();
    extra.evt_out_flags = 0;
    Drawn drawn;
    drawn.result = command(PF_Cmd_EVENT, &extra);
    drawn.eventOutFlags = extra.evt_out_flags;
    drawn.list = drawing.endDraw(extra.contextH);
    return drawn;
}

}  // namespace sim
