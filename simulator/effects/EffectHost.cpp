#include "simulator/effects/EffectHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "hostapi/pf_pixel.h"
#include "simulator/HostState.h"

namespace sim {

namespace {

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// The host's part of every parameter list: the input layer.
StoredParam inputLayerParam() {
    StoredParam input;
    input.def.param_type = PF_Param_LAYER;
    return input;
}

size_t pixelBytes(const PF_EffectWorld& world) {
    if (world.world_flags & PF_WorldFlag_FLOAT) return sizeof(PF_PixelFloat);
    if (world.world_flags & PF_WorldFlag_DEEP) return sizeof(PF_Pixel16);
    return sizeof(PF_Pixel8);
}

bool isKnownType(PF_ParamType type) { return type >= PF_Param_LAYER && type <= PF_Param_NO_DATA; }

}  // namespace

void EffectHost::loadFrom(HMODULE module) {
    module_ = module;
    properties_ = readPluginProperties(module);
    plugins_.clear();
}

EffectPlugin& EffectHost::find(const std::string& matchName) {
    for (auto& plugin : plugins_) {
        if (plugin->properties.matchName == matchName) return *plugin;
    }
    for (const PluginProperties& p : properties_) {
        if (p.kind != "eFKT" || p.matchName != matchName) continue;
        auto main = reinterpret_cast<PF_EffectMainFunc>(
            reinterpret_cast<void*>(GetProcAddress(module_, p.entryPoint.c_str())));
        if (main == nullptr) {
            throw std::runtime_error("the module does not export " + p.entryPoint + " for " +
                                     matchName);
        }
        auto plugin = std::make_unique<EffectPlugin>();
        plugin->properties = p;
        plugin->main = main;
        plugins_.push_back(std::move(plugin));
        return *plugins_.back();
    }
    throw std::runtime_error("the module has no effect " + matchName);
}

EffectCommandResult EffectHost::globalSetup(EffectPlugin& plugin) {
    std::vector<StoredParam> none;
    EffectCommandResult result = run(plugin, nullptr, PF_Cmd_GLOBAL_SETUP, none, nullptr, nullptr);
    if (result.err != PF_Err_NONE) return result;
    plugin.globallySetUp = true;
    plugin.global = result.out;
    // The host warns when the effect's own declaration and its property list disagree.
    const PluginProperties& p = plugin.properties;
    const std::string name = p.matchName;
    if (p.version != static_cast<uint32_t>(result.out.my_version)) {
        misuse(name + " declares version " + hex(result.out.my_version) +
               ", its property list " + hex(p.version.value_or(0)));
    }
    if (p.outFlags != static_cast<uint32_t>(result.out.out_flags)) {
        misuse(name + " declares flags " + hex(result.out.out_flags) + ", its property list " +
               hex(p.outFlags.value_or(0)));
    }
    if (p.outFlags2 != static_cast<uint32_t>(result.out.out_flags2)) {
        misuse(name + " declares flags2 " + hex(result.out.out_flags2) + ", its property list " +
               hex(p.outFlags2.value_or(0)));
    }
    return result;
}

EffectCommandResult EffectHost::paramsSetup(EffectPlugin& plugin) {
    plugin.params = {inputLayerParam()};
    plugin.customUi = false;
    EffectCommandResult result =
        run(plugin, nullptr, PF_Cmd_PARAMS_SETUP, plugin.params, nullptr, nullptr);
    if (result.err != PF_Err_NONE) return result;
    plugin.paramsSetUp = true;
    if (result.out.num_params != static_cast<A_long>(plugin.params.size())) {
        misuse(plugin.properties.matchName + " reports " + std::to_string(result.out.num_params) +
               " parameters and added " + std::to_string(plugin.params.size()) +
               " with the input layer");
    }
    return result;
}

EffectPlugin& EffectHost::setUp(const std::string& matchName) {
    EffectPlugin& plugin = find(matchName);
    if (!plugin.globallySetUp) {
        const EffectCommandResult result = globalSetup(plugin);
        if (result.err != PF_Err_NONE) {
            throw std::runtime_error("global set-up of " + matchName + " failed with " +
                                     std::to_string(result.err));
        }
    }
    if (!plugin.paramsSetUp) {
        const EffectCommandResult result = paramsSetup(plugin);
        if (result.err != PF_Err_NONE) {
            throw std::runtime_error("parameter set-up of " + matchName + " failed with " +
                                     std::to_string(result.err));
        }
    }
    return plugin;
}

EffectCommandResult EffectHost::run(EffectPlugin& plugin, EffectInstance* instance, PF_Cmd cmd,
                                    std::vector<StoredParam>& params, PF_LayerDef* output,
                                    void* extra) {
    static PF_UtilCallbacks utils{&EffectHost::copy};
    ActiveCall call{&plugin, instance, cmd, &params};
    PF_InData in{};
    in.inter = {&EffectHost::addParam, &EffectHost::registerUi};
    in.utils = &utils;
    in.effect_ref = reinterpret_cast<PF_ProgPtr>(&call);
    in.in_flags = renderOnly ? PF_InFlag_PROJECT_IS_RENDER_ONLY : 0;
    in.pica_basicP = basicSuiteTable();

    // The effect sees copies; what it adds during parameter set-up goes to `params` itself.
    std::vector<PF_ParamDef> views;
    for (const StoredParam& p : params) views.push_back(p.view());
    std::vector<PF_ParamDef*> pointers;
    for (PF_ParamDef& v : views) pointers.push_back(&v);

    EffectCommandResult result;
    {
        std::lock_guard lock(mutex_);
        active_.insert(&call);
    }
    result.err = plugin.main(cmd, &in, &result.out, pointers.data(), output, extra);
    {
        std::lock_guard lock(mutex_);
        active_.erase(&call);
    }
    if ((result.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE) != 0) {
        const char* message = result.out.return_msg;
        if (std::memchr(message, '\0', sizeof result.out.return_msg) == nullptr) {
            misuse(plugin.properties.matchName + " left its message unterminated");
        } else {
            std::lock_guard lock(host_.mutex);
            host_.reports.emplace_back(message);
        }
    }
    return result;
}

EffectHost::ActiveCall* EffectHost::activeCall(PF_ProgPtr effect_ref, PF_Cmd cmd,
                                               const char* callback) {
    std::lock_guard lock(mutex_);
    auto* call = reinterpret_cast<ActiveCall*>(effect_ref);
    if (active_.count(call) == 0) {
        problems_.push_back(std::string(callback) + " called with an effect reference of no command in progress");
        return nullptr;
    }
    if (cmd >= 0 && call->cmd != cmd) {
        problems_.push_back(std::string(callback) + " called during command " +
                            std::to_string(call->cmd));
        return nullptr;
    }
    return call;
}

void EffectHost::checkParam(const EffectPlugin& plugin, const PF_ParamDef& def) {
    const std::string where = plugin.properties.matchName + " parameter " +
                              std::to_string(plugin.params.size());
    if (std::memchr(def.name, '\0', sizeof def.name) == nullptr) {
        misuse(where + " has an unterminated name");
    }
    if (!isKnownType(def.param_type) || def.param_type == PF_Param_LAYER) {
        misuse(where + " has type " + std::to_string(def.param_type));
    }
    if (def.uu.id <= 0) misuse(where + " has id " + std::to_string(def.uu.id));
    for (size_t i = 1; i < plugin.params.size(); ++i) {
        if (plugin.params[i].def.uu.id == def.uu.id) {
            misuse(where + " repeats the id " + std::to_string(def.uu.id));
        }
    }
    if (def.param_type == PF_Param_POPUP) {
        const char* items = def.u.pd.namesptr != nullptr ? def.u.pd.namesptr : "";
        const long choices = std::count(items, items + std::strlen(items), '|') + 1;
        if (choices != def.u.pd.num_choices) {
            misuse(where + " declares " + std::to_string(def.u.pd.num_choices) +
                   " choices and names " + std::to_string(choices));
        }
        if (def.u.pd.dephault < 1 || def.u.pd.dephault > def.u.pd.num_choices) {
            misuse(where + " defaults to choice " + std::to_string(def.u.pd.dephault));
        }
    }
}

PF_Err EffectHost::addParam(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDef* def) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("add_param").code) return err;
    EffectHost& self = host.effects;
    ActiveCall* call = self.activeCall(effect_ref, PF_Cmd_PARAMS_SETUP, "add_param");
    if (call == nullptr || def == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    std::vector<StoredParam>& params = *call->params;
    if (index != -1 && index != static_cast<PF_ParamIndex>(params.size())) {
        self.misuse("add_param at index " + std::to_string(index) + " with " +
                    std::to_string(params.size()) + " parameters");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    self.checkParam(*call->plugin, *def);
    params.push_back(storeParam(*def));
    return PF_Err_NONE;
}

PF_Err EffectHost::registerUi(PF_ProgPtr effect_ref, PF_CustomUIInfo* info) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("register_ui").code) return err;
    ActiveCall* call = host.effects.activeCall(effect_ref, PF_Cmd_PARAMS_SETUP, "register_ui");
    if (call == nullptr || info == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    call->plugin->customUi = true;
    call->plugin->ui = *info;
    return PF_Err_NONE;
}

PF_Err EffectHost::copy(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst,
                        PF_Rect* src_rect, PF_Rect* dst_rect) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("copy").code) return err;
    EffectHost& self = host.effects;
    if (self.activeCall(effect_ref, -1, "copy") == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    if (src == nullptr || dst == nullptr || src->data == nullptr || dst->data == nullptr) {
        self.misuse("copy without both worlds");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (src_rect != nullptr || dst_rect != nullptr || src->width != dst->width ||
        src->height != dst->height || src->world_flags != dst->world_flags) {
        // Copies of parts of worlds are not simulated: no effect of the module makes one.
        self.misuse("copy with rectangles, or between worlds of different sizes or depths");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    for (A_long y = 0; y < src->height; ++y) {
        std::memcpy(reinterpret_cast<char*>(dst->data) + size_t(y) * dst->rowbytes,
                    reinterpret_cast<const char*>(src->data) + size_t(y) * src->rowbytes,
                    size_t(src->width) * pixelBytes(*src));
    }
    return PF_Err_NONE;
}

void EffectHost::misuse(const std::string& problem) {
    std::lock_guard lock(mutex_);
    problems_.push_back(problem);
}

std::vector<std::string> EffectHost::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

}  // namespace sim
