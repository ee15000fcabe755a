#pragma once
// The host's effect side: the module's effects found through their property lists, the
// commands sent to them with the in-data and out-data the host builds, and the callbacks the
// effects call back through. Misuse is on record: a callback outside the command it belongs
// to, parameters that break the host's rules, declared flags that differ from the property
// list's.
#include <windows.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "hostapi/pf_command.h"
#include "hostapi/pf_extras.h"
#include "hostapi/pf_in_out_data.h"
#include "simulator/effects/PluginProperties.h"
#include "simulator/effects/StoredParam.h"

namespace sim {

class HostState;
class EffectInstance;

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
    explicit EffectHost(HostState& host) : host_(host) {}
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

    // Set for a render engine with no user (PF_InFlag_PROJECT_IS_RENDER_ONLY).
    bool renderOnly = false;

    std::vector<std::string> problems() const;

private:
    struct ActiveCall {
        EffectPlugin* plugin;
        EffectInstance* instance;
        PF_Cmd cmd;
        std::vector<StoredParam>* params;
    };
    static PF_Err addParam(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDef* def);
    static PF_Err registerUi(PF_ProgPtr effect_ref, PF_CustomUIInfo* info);
    static PF_Err copy(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst,
                       PF_Rect* src_rect, PF_Rect* dst_rect);
    // The call `effect_ref` names, when it is in progress and is the command `cmd` (any
    // command for -1); otherwise null, and the misuse is on record.
    ActiveCall* activeCall(PF_ProgPtr effect_ref, PF_Cmd cmd, const char* callback);
    void checkParam(const EffectPlugin& plugin, const PF_ParamDef& def);
    void misuse(const std::string& problem);

    HostState& host_;
    HMODULE module_ = nullptr;
    std::vector<PluginProperties> properties_;
    std::vector<std::unique_ptr<EffectPlugin>> plugins_;
    mutable std::mutex mutex_;
    std::set<ActiveCall*> active_;
    std::vector<std::string> problems_;
};

}  // namespace sim
