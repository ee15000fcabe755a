#pragma once
// One applied effect: its parameters with their current values, and the commands the host
// sends it while the user works with it.
#include <optional>
#include <string>
#include <vector>

#include "simulator/drawbot/DisplayList.h"
#include "simulator/effects/EffectHost.h"

namespace sim {

class EffectInstance {
public:
    // A new instance of a set-up effect, its parameters at their defaults.
    EffectInstance(EffectHost& host, EffectPlugin& plugin);
    EffectInstance(const EffectInstance&) = delete;
    EffectInstance& operator=(const EffectInstance&) = delete;

    EffectPlugin& plugin() { return plugin_; }
    std::vector<StoredParam>& params() { return params_; }
    // The index of the first parameter shown under `name`; throws when there is none.
    int indexOf(const std::string& name) const;

    EffectCommandResult command(PF_Cmd cmd, void* extra = nullptr, PF_LayerDef* output = nullptr);
    EffectCommandResult render(const PF_LayerDef& input, PF_LayerDef& output);

    // The user sets a popup item, slider value or checkbox, or presses a button. The host
    // stores the value and tells the effect when the parameter is supervised; nothing when
    // it isn't.
    std::optional<EffectCommandResult> change(int index, double value);
    std::optional<EffectCommandResult> press(int index);
    // The change notice for parameter `index` as the host sends it, whatever the index.
    EffectCommandResult userChangedParam(PF_ParamIndex index);
    EffectCommandResult updateParamsUi();

    // Draws the control area of parameter `index` in `frame`, as the effect-controls panel
    // does. Throws std::logic_error for a parameter the host would never ask to draw.
    struct Drawn {
        EffectCommandResult result;
        PF_EventOutFlags eventOutFlags = 0;
        DisplayList list;
    };
    Drawn drawControl(int index, PF_Rect frame);
    // Any event, as given; its context is a live drawing context.
    Drawn event(PF_EventExtra extra);

private:
    EffectHost& host_;
    EffectPlugin& plugin_;
    std::vector<StoredParam> params_;
};

}  // namespace sim
