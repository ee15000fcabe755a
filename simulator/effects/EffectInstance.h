#pragma once
// One applied effect: where it sits, its parameters with their current values and their
// streams' dynamic flags, and the commands the host sends it while the user works with it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/dynamic_stream_suite.h"
#include "simulator/drawbot/DisplayList.h"
#include "simulator/effects/EffectHost.h"

namespace sim {

class EffectInstance {
public:
    // A new instance of a set-up effect, its parameters at their defaults: the `index`-th
    // effect of `layer` in `project`, or an instance on no layer (both null).
    EffectInstance(EffectHost& host, EffectPlugin& plugin,
                   std::shared_ptr<const LoadedProject> project, const Layer* layer, size_t index);
    EffectInstance(const EffectInstance&) = delete;
    EffectInstance& operator=(const EffectInstance&) = delete;

    EffectPlugin& plugin() { return plugin_; }
    const std::shared_ptr<const LoadedProject>& project() const { return project_; }
    const Layer* layer() const { return layer_; }
    size_t index() const { return index_; }
    const Effect* effect() const;

    // False while the host tells the effect it is on no layer (as it can while the effect is
    // being applied), though the effect itself is on one.
    bool layerGiven = true;

    std::vector<StoredParam>& params() { return params_; }
    // The index of the first parameter shown under `name`; throws when there is none.
    int indexOf(const std::string& name) const;
    // Sets a popup item, slider value or checkbox without telling the effect.
    void setValue(int index, double value);

    // The host applies the instance (sequence set-up); the result stays on record.
    const EffectCommandResult& apply();
    const EffectCommandResult& applied() const { return applied_; }

    EffectCommandResult command(PF_Cmd cmd, void* extra = nullptr, PF_LayerDef* output = nullptr);
    EffectCommandResult render(const PF_LayerDef& input, PF_LayerDef& output);

    // The user sets a value or presses a button: the host stores the value and tells the
    // effect when the parameter is supervised; nothing when it isn't.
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

    // The dynamic flags of parameter `index`'s stream, and every change the effect made.
    AEGP_DynStreamFlags streamFlags(int index) const;
    void setStreamFlag(int index, AEGP_DynStreamFlags flag, bool set, bool undoable);
    struct FlagChange {
        int index;
        AEGP_DynStreamFlags flag;
        bool set;
        bool undoable;
    };
    const std::vector<FlagChange>& flagChanges() const { return flagChanges_; }
    // Whether the user sees parameter `index`: neither invisible by its definition, nor
    // hidden, nor inside a hidden group.
    bool isShown(int index) const;

private:
    EffectHost& host_;
    EffectPlugin& plugin_;
    std::shared_ptr<const LoadedProject> project_;
    const Layer* layer_;
    size_t index_;
    std::vector<StoredParam> params_;
    std::vector<AEGP_DynStreamFlags> flags_;
    std::vector<FlagChange> flagChanges_;
    EffectCommandResult applied_;
};

}  // namespace sim
