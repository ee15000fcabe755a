/*
 * Holds one effect instance's parameter values and the dynamic flags of its streams, and sends
 * every command through the EffectHost run call along with those parameters. Values reach the
 * parameter definitions through setValue. change and press then send PF_Cmd_USER_CHANGED_PARAM,
 * but only for supervised parameters. render puts the input layer into parameter 0 for the length
 * of one call. event opens a drawing context before its command and closes it after. setStreamFlag
 * updates flags_ and logs each change, and isShown reads those flags together with the
 * definitions' invisible flag and group nesting.
 */
#include "simulator/effects/EffectInstance.h"

#include <algorithm>
#include <stdexcept>

#include "simulator/core/HostState.h"
#include "simulator/drawbot/DrawingState.h"

namespace sim {

namespace {

// Writes a user-set value into the union member that matches the parameter type. A popup value is
// truncated to an integer, and a checkbox stores 1 for any nonzero value, so 0.5 becomes 1. Any
// other type throws std::logic_error.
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

// params_ starts as a copy of the plugin's parameter list, so values set here leave the plugin's
// list alone. flags_ holds one zeroed entry per parameter, index 0 included.
EffectInstance::EffectInstance(EffectHost& host, EffectPlugin& plugin,
                               std::shared_ptr<const LoadedProject> project, const Layer* layer,
                               size_t index)
    : host_(host),
      plugin_(plugin),
      project_(std::move(project)),
      layer_(layer),
      index_(index),
      params_(plugin.params),
      flags_(plugin.params.size(), 0) {}

const Effect* EffectInstance::effect() const {
    // at() throws std::out_of_range when index_ is past the end of the layer's effects.
    return layer_ != nullptr ? &layer_->effects.at(index_) : nullptr;
}

int EffectInstance::indexOf(const std::string& name) const {
    // Starts at 1 because entry 0 is the input layer, not a named parameter; when names repeat,
    // the lowest index wins.
    for (size_t i = 1; i < params_.size(); ++i) {
        if (paramName(params_[i].def) == name) return static_cast<int>(i);
    }
    throw std::logic_error("no parameter " + name);
}

void EffectInstance::setValue(int index, double value) {
    storeValue(params_.at(static_cast<size_t>(index)).def, value);
}

const EffectCommandResult& EffectInstance::apply() {
    // The result is kept in applied_, so applied() can still return it after later commands have
    // run.
    applied_ = command(PF_Cmd_SEQUENCE_SETUP);
    return applied_;
}

EffectCommandResult EffectInstance::command(PF_Cmd cmd, void* extra, PF_LayerDef* output) {
    return host_.run(plugin_, this, cmd, params_, output, extra);
}

EffectCommandResult EffectInstance::render(const PF_LayerDef& input, PF_LayerDef& output) {
    // Parameter 0 holds the input only while the render command runs. It is reset to an empty
    // layer afterwards so that no later command sees a stale input.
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
    setValue(index, value);
    // An unsupervised parameter keeps the new value but gets no notice, and the caller receives
    // nullopt.
    if ((params_.at(static_cast<size_t>(index)).def.flags & PF_ParamFlag_SUPERVISE) == 0) {
        return std::nullopt;
    }
    return userChangedParam(index);
}

std::optional<EffectCommandResult> EffectInstance::press(int index) {
    const PF_ParamDef& def = params_.at(static_cast<size_t>(index)).def;
    if (def.param_type != PF_Param_BUTTON) throw std::logic_error("parameter is not a button");
    if ((def.flags & PF_ParamFlag_SUPERVISE) == 0) return std::nullopt;
    return userChangedParam(index);
}

EffectCommandResult EffectInstance::updateParamsUi() { return command(PF_Cmd_UPDATE_PARAMS_UI); }

EffectInstance::Drawn EffectInstance::drawControl(int index, PF_Rect frame) {
    const PF_ParamDef& def = params_.at(static_cast<size_t>(index)).def;
    // Only a parameter with a custom control area is drawn this way, and only in a plugin that has
    // custom UI and takes effect-window events.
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
    HostState& host = currentHost();
    // The drawing context is opened before the command and closed after it. evt_out_flags is
    // zeroed so that the returned flags are only those the effect set.
    extra.contextH = beginDraw(host);
    extra.evt_out_flags = 0;
    Drawn drawn;
    drawn.result = command(PF_Cmd_EVENT, &extra);
    drawn.eventOutFlags = extra.evt_out_flags;
    drawn.list = endDraw(host, extra.contextH);
    return drawn;
}

AEGP_DynStreamFlags EffectInstance::streamFlags(int index) const {
    return flags_.at(static_cast<size_t>(index));
}

void EffectInstance::setStreamFlag(int index, AEGP_DynStreamFlags flag, bool set, bool undoable) {
    AEGP_DynStreamFlags& flags = flags_.at(static_cast<size_t>(index));
    // Setting a flag that is already set, or clearing one already clear, leaves flags_ unchanged
    // but is still appended to flagChanges_.
    flags = set ? flags | flag : flags & ~flag;
    flagChanges_.push_back({index, flag, set, undoable});
}

bool EffectInstance::isShown(int index) const {
    std::vector<bool> hiddenGroups;  // the groups open at the parameter, outermost first
    // Walks from parameter 1 to index and records, for each open group, whether it is hidden; a
    // parameter counts only if neither it nor any enclosing group is hidden. Example: a hidden
    // group start at 1 makes hiddenGroups {true}, so parameter 2 is not shown. After a group end
    // at 3, parameter 4 is shown unless it is hidden itself.
    for (int i = 1; i <= index; ++i) {
        const PF_ParamDef& def = params_.at(static_cast<size_t>(i)).def;
        const bool hidden = (def.ui_flags & PF_PUI_INVISIBLE) != 0 ||
                            (flags_[static_cast<size_t>(i)] & AEGP_DynStreamFlag_HIDDEN) != 0;
        const bool inHiddenGroup =
            std::find(hiddenGroups.begin(), hiddenGroups.end(), true) != hiddenGroups.end();
        if (i == index) return !hidden && !inHiddenGroup;
        if (def.param_type == PF_Param_GROUP_START) hiddenGroups.push_back(hidden);
        // A group end with no open group is ignored instead of popping an empty stack.
        if (def.param_type == PF_Param_GROUP_END && !hiddenGroups.empty()) hiddenGroups.pop_back();
    }
    // Reached only when index is below 1, for example the input layer at 0.
    return false;
}

}  // namespace sim
