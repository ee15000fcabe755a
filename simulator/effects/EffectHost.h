#pragma once
// The host's effect side: the module's effects found through their property lists, set up
// before their first use, applied to layers when a project opens, and sent the commands the
// host sends while the user works with them, each with in-data (and a basic suite) of its
// own. The callbacks an effect calls back through must belong to the command in progress;
// declared flags that differ from the property list's are on record as problems.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hostapi/dynamic_stream_suite.h"
#include "hostapi/effect_suite.h"
#include "hostapi/pf_command.h"
#include "hostapi/pf_extras.h"
#include "hostapi/pf_in_out_data.h"
#include "simulator/effects/PluginProperties.h"
#include "simulator/effects/StoredParam.h"
#include "simulator/project/Project.h"

namespace sim {

class HostState;
class EffectInstance;
class LoadedProject;
struct StreamRecord;

// One effect of the module.
struct EffectPlugin {
    PluginProperties properties;
    PF_EffectMainFunc main = nullptr;
    bool globallySetUp = false;
    PF_OutData global{};              // what global set-up declared
    bool paramsSetUp = false;
    std::vector<StoredParam> params;  // from parameter set-up; 0 is the input layer
    bool customUi = false;
    PF_CustomUIInfo ui{};
};

struct EffectCommandResult {
    PF_Err err = PF_Err_NONE;
    PF_OutData out{};
};

class EffectHost {
public:
    explicit EffectHost(HostState& host);
    ~EffectHost();
    EffectHost(const EffectHost&) = delete;
    EffectHost& operator=(const EffectHost&) = delete;

    // Reads the module's property lists and finds each effect's entry point.
    void loadFrom(HMODULE module);
    const std::vector<PluginProperties>& properties() const { return properties_; }

    // The effect of `matchName`; throws when the module has none.
    EffectPlugin& find(const std::string& matchName);
    // The effect, set up as the host does before its first use: global set-up, then parameter
    // set-up. Throws when either fails.
    EffectPlugin& setUp(const std::string& matchName);
    EffectCommandResult globalSetup(EffectPlugin& plugin);
    EffectCommandResult paramsSetup(EffectPlugin& plugin);

    // Sends one command. `params` are the instance's (the plug-in's for set-up commands).
    // The host shows `return_msg` when the effect asks it to.
    EffectCommandResult run(EffectPlugin& plugin, EffectInstance* instance, PF_Cmd cmd,
                            std::vector<StoredParam>& params, PF_LayerDef* output, void* extra);

    // A project is about to open: each of the module's effects in it is set up, named as its
    // property list names it and given the parameters it described.
    void describeModuleEffects(Project& project);
    // The project has opened: each of the module's effects in it becomes an instance with the
    // values the project gave, and is applied (sequence set-up), composition by composition,
    // top layer first.
    void applyModuleEffects(const std::shared_ptr<const LoadedProject>& project);
    // The project closes: every instance is set down.
    void closeInstances();

    // The instances of the open project, in the order they were applied.
    size_t instanceCount() const { return instances_.size(); }
    EffectInstance& instance(size_t index) const;
    EffectInstance* instanceOf(const Effect* effect) const;
    // An instance on no layer, as a host may make one.
    EffectInstance& addInstanceWithoutLayer(const std::string& matchName);

    // The installed effects as the Effect suite names them: the module's by their match names,
    // others by their own names.
    AEGP_InstalledEffectKey installedKey(const Effect& effect);
    const std::string* matchNameOf(AEGP_InstalledEffectKey key) const;

    // A parameter stream's dynamic flags: a module effect's are its instance's; others have
    // none, and the host refuses to change them.
    AEGP_DynStreamFlags streamFlags(const StreamRecord& stream) const;
    bool setStreamFlag(const StreamRecord& stream, AEGP_DynStreamFlags flag, bool set,
                       bool undoable);

    // Set for a render engine with no user (PF_InFlag_PROJECT_IS_RENDER_ONLY).
    bool renderOnly = false;

private:
    static PF_Err addParam(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDef* def);
    static PF_Err registerUi(PF_ProgPtr effect_ref, PF_CustomUIInfo* info);
    static PF_Err copy(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst,
                       PF_Rect* src_rect, PF_Rect* dst_rect);
    EffectInstance& add(std::unique_ptr<EffectInstance> instance);

    HostState& host_;
    HMODULE module_ = nullptr;
    std::vector<PluginProperties> properties_;
    std::vector<std::unique_ptr<EffectPlugin>> plugins_;
    std::vector<std::unique_ptr<EffectInstance>> instances_;
    std::map<const Effect*, EffectInstance*> byEffect_;
    std::vector<std::string> installed_;  // match names; a key is the position plus 1
};

}  // namespace sim
