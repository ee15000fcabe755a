/*
 * Finds a module's effect entry points through their property lists and takes each effect through
 * global and then parameter set-up. run sends each command: it registers an EffectCall in the
 * handle table for just the duration of the call and builds fresh in-data with its own basic
 * suite. The static callbacks recover that EffectCall from the effect reference and refuse a
 * reference from the wrong command. Faults in what an effect declares are recorded as problems
 * rather than thrown. Instances are kept in the order they were added and indexed by their project
 * Effect, and installed keys are positions in a name list plus 1.
 */
#include "simulator/effects/EffectHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "hostapi/pf_pixel.h"
#include "simulator/core/CallerScope.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/effects/EffectCall.h"
#include "simulator/effects/EffectInstance.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/StreamRecords.h"

namespace sim {

namespace {

std::string hex(uint32_t value) {
    char text[16];
    // "0x%08X" writes ten characters plus the terminator, which fits in 16; for example 65536
    // becomes "0x00010000".
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Problems are recorded on the current host and never stop the caller, so set-up carries on past
// them.
void problem(const std::string& text) { currentHost().calls.addProblem(text); }

// The host's part of every parameter list: the input layer.
StoredParam inputLayerParam() {
    // Only the type and name are set; everything else keeps StoredParam's defaults.
    StoredParam input;
    input.def.param_type = PF_Param_LAYER;
    std::strcpy(input.def.name, "Input");
    return input;
}

// A range check over the enum's numeric values, so any value below PF_Param_LAYER or above
// PF_Param_NO_DATA counts as unknown.
bool isKnownType(PF_ParamType type) { return type >= PF_Param_LAYER && type <= PF_Param_NO_DATA; }

size_t pixelBytes(const PF_EffectWorld& world) {
    // Float is tested before deep, so a world carrying both flags is sized as float.
    if (world.world_flags & PF_WorldFlag_FLOAT) return sizeof(PF_PixelFloat);
    if (world.world_flags & PF_WorldFlag_DEEP) return sizeof(PF_Pixel16);
    return sizeof(PF_Pixel8);
}

const char* commandName(PF_Cmd cmd) {
    static const char* const names[] = {
        "about", "global set-up", "unused", "global set-down", "parameter set-up",
        "sequence set-up", "sequence re-set-up", "sequence flatten", "sequence set-down",
        "dialog", "frame set-up", "render", "frame set-down", "parameter change",
        "parameter UI update", "event"};
    // The table is indexed by the command's value, and anything negative or past PF_Cmd_EVENT gets
    // the fallback.
    return cmd >= 0 && cmd <= PF_Cmd_EVENT ? names[cmd] : "unknown command";
}

// The stream kind a parameter of a module effect has in the project.
EffectParam projectParam(const StoredParam& stored) {
    const PF_ParamDef& def = stored.def;
    // Types not handled below, the input layer among them, stay NoData with a zero value.
    EffectParam param{paramName(def), ControlKind::NoData, {}, 0};
    switch (def.param_type) {
        case PF_Param_FLOAT_SLIDER:
            param.kind = ControlKind::OneD;
            param.value = Vec4{def.u.fs_d.value, 0, 0, 0};
            break;
        case PF_Param_POPUP:
            param.kind = ControlKind::OneD;
            param.value = Vec4{double(def.u.pd.value), 0, 0, 0};
            break;
        case PF_Param_CHECKBOX:
            param.kind = ControlKind::OneD;
            param.value = Vec4{double(def.u.bd.value), 0, 0, 0};
            break;
        case PF_Param_POINT_3D:
            param.kind = ControlKind::ThreeDSpatial;
            param.value = Vec4{def.u.point3d_d.x_value, def.u.point3d_d.y_value,
                               def.u.point3d_d.z_value, 0};
            break;
        case PF_Param_COLOR:
            param.kind = ControlKind::Color;
            // The 8-bit channels are scaled to 0..1: 255 becomes 1.0 and 128 about 0.502.
            param.value = Vec4{def.u.cd.value.red / 255.0, def.u.cd.value.green / 255.0,
                               def.u.cd.value.blue / 255.0, def.u.cd.value.alpha / 255.0};
            break;
        default: break;
    }
    return param;
}

// Whether the host takes the definition as the effect gave it; what it can't take is on record.
void checkParam(const EffectPlugin& plugin, const std::vector<StoredParam>& params,
                const PF_ParamDef& def) {
    // `params.size()` is the index the definition is about to take, because the input layer sits
    // at 0; after the input and two added parameters, the next one is "parameter 3".
    const std::string where = plugin.properties.matchName + " parameter " +
                              std::to_string(params.size());
    // The name must hold a terminator within its array; without one, the string operations below
    // on `paramName` and the like would read past it.
    if (std::memchr(def.name, '\0', sizeof def.name) == nullptr) {
        problem(where + " has an unterminated name");
    }
    // A layer type is reported too, because the host's input layer at index 0 is the only layer it
    // supplies.
    if (!isKnownType(def.param_type) || def.param_type == PF_Param_LAYER) {
        problem(where + " has type " + std::to_string(def.param_type));
    }
    if (def.uu.id <= 0) problem(where + " has id " + std::to_string(def.uu.id));
    // The loop starts at 1 so the input layer's id is never compared, and each earlier parameter
    // with the same id adds one problem.
    for (size_t i = 1; i < params.size(); ++i) {
        if (params[i].def.uu.id == def.uu.id) {
            problem(where + " repeats the id " + std::to_string(def.uu.id));
        }
    }
    if (def.param_type == PF_Param_POPUP) {
        // A null list is treated as empty, and an empty list counts as one choice.
        const char* items = def.u.pd.namesptr != nullptr ? def.u.pd.namesptr : "";
        // Choices are the pipes plus one, so "A|B|C" gives 3.
        const long choices = std::count(items, items + std::strlen(items), '|') + 1;
        if (choices != def.u.pd.num_choices) {
            problem(where + " declares " + std::to_string(def.u.pd.num_choices) +
                    " choices and names " + std::to_string(choices));
        }
        // The default is 1-based: with 3 choices, only 1 through 3 pass.
        if (def.u.pd.dephault < 1 || def.u.pd.dephault > def.u.pd.num_choices) {
            problem(where + " defaults to choice " + std::to_string(def.u.pd.dephault));
        }
    }
}

// The command in progress that `effect_ref` names, when it is the command `cmd` (any for -1).
std::shared_ptr<EffectCall> callOf(Answer& answer, PF_ProgPtr effect_ref, PF_Cmd cmd) {
    // The lookup refuses any reference that is not a live EffectCall handle.
    auto call = answer.handle<EffectCall>(effect_ref, HandleKind::EffectCall);
    // `cmd` -1 accepts any command. Otherwise a mismatch is refused and named after the command
    // actually running, for example an add_param sent during a render.
    if (call && cmd >= 0 && call->cmd != cmd) {
        answer.refuse(PF_Err_BAD_CALLBACK_PARAM,
                      std::string("the reference of a ") + commandName(call->cmd) + " command");
        return nullptr;
    }
    return call;
}

}  // namespace

EffectHost::EffectHost(HostState& host) : host_(host) {}

EffectHost::~EffectHost() = default;

// Plugins, instances and the index are forgotten without sending any set-down command, while
// `installed_` keeps its names and so its keys.
void EffectHost::loadFrom(HMODULE module) {
    module_ = module;
    properties_ = readPluginProperties(module);
    instances_.clear();
    byEffect_.clear();
    plugins_.clear();
}

EffectPlugin& EffectHost::find(const std::string& matchName) {
    // Already-loaded plugins are checked first, so each match name gets a single EffectPlugin
    // whose set-up flags persist.
    for (auto& plugin : plugins_) {
        if (plugin->properties.matchName == matchName) return *plugin;
    }
    for (const PluginProperties& p : properties_) {
        // Only property lists of kind "eFKT" are treated as effects.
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
        // Plugins are held through unique_ptr, so references handed out stay valid as the vector
        // grows.
        plugins_.push_back(std::move(plugin));
        return *plugins_.back();
    }
    throw std::runtime_error("the module has no effect " + matchName);
}

EffectCommandResult EffectHost::globalSetup(EffectPlugin& plugin) {
    std::vector<StoredParam> none;
    EffectCommandResult result = run(plugin, nullptr, PF_Cmd_GLOBAL_SETUP, none, nullptr, nullptr);
    // On failure the plugin is not marked as set up, so a later setUp sends global set-up again.
    if (result.err != PF_Err_NONE) return result;
    plugin.globallySetUp = true;
    plugin.global = result.out;
    // The host warns when the effect's own declaration and its property list disagree.
    const PluginProperties& p = plugin.properties;
    // An absent property (nullopt) never equals the declared value, so a missing entry is reported
    // and shown as 0x00000000.
    auto compare = [&](const char* what, uint32_t declared, std::optional<uint32_t> listed) {
        if (listed != declared) {
            problem(p.matchName + " declares " + what + " " + hex(declared) +
                    ", its property list " + hex(listed.value_or(0)));
        }
    };
    compare("version", result.out.my_version, p.version);
    compare("flags", static_cast<uint32_t>(result.out.out_flags), p.outFlags);
    compare("flags2", static_cast<uint32_t>(result.out.out_flags2), p.outFlags2);
    return result;
}

EffectCommandResult EffectHost::paramsSetup(EffectPlugin& plugin) {
    // The list is reset to just the input layer, so repeating set-up does not append to the old
    // list; addParam pushes onto this same vector through the EffectCall.
    plugin.params = {inputLayerParam()};
    plugin.customUi = false;
    EffectCommandResult result =
        run(plugin, nullptr, PF_Cmd_PARAMS_SETUP, plugin.params, nullptr, nullptr);
    if (result.err != PF_Err_NONE) return result;
    plugin.paramsSetUp = true;
    // The count must include the input layer: an effect that adds 3 parameters should report 4.
    if (result.out.num_params != static_cast<A_long>(plugin.params.size())) {
        problem(plugin.properties.matchName + " reports " + std::to_string(result.out.num_params) +
                " parameters and added " + std::to_string(plugin.params.size()) +
                " with the input layer");
    }
    return result;
}

EffectPlugin& EffectHost::setUp(const std::string& matchName) {
    EffectPlugin& plugin = find(matchName);
    // Each step runs once per plugin; a failure throws and leaves its flag unset.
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
    // The callback table is static, so `in.utils` points at one table shared by every call.
    static PF_UtilCallbacks utils{anyThread<"copy", &EffectHost::copy>};
    const std::string caller =
        std::string(commandName(cmd)) + " of " + plugin.properties.name + " (" +
        plugin.properties.matchName + ")";
    // The caller slot gives this command its own basic suite and is closed once the effect
    // returns.
    const int slot = host_.suites.openCaller(caller);
    CallerScope scope(caller);
    // `params` is the caller's own vector, so parameters added during set-up land there and not in
    // the copies below.
    void* reference = host_.handles.add(HandleKind::EffectCall, HandleTable::Owner::Host,
                                        std::make_shared<EffectCall>(EffectCall{&plugin, instance, cmd, &params}),
                                        caller);
    PF_InData in{};
    in.inter = {uiThread<"add_param", &EffectHost::addParam>,
                uiThread<"register_ui", &EffectHost::registerUi>};
    in.utils = &utils;
    in.effect_ref = static_cast<PF_ProgPtr>(reference);
    in.in_flags = renderOnly ? PF_InFlag_PROJECT_IS_RENDER_ONLY : 0;
    in.pica_basicP = host_.suites.basicSuite(slot);

    // The effect sees copies; what it adds during parameter set-up goes to `params` itself.
    std::vector<PF_ParamDef> views;
    for (const StoredParam& p : params) views.push_back(p.view());
    std::vector<PF_ParamDef*> pointers;
    // The pointers are taken only after `views` is complete, because growing the vector earlier
    // could move the elements and leave earlier pointers dangling.
    for (PF_ParamDef& v : views) pointers.push_back(&v);

    EffectCommandResult result;
    result.err = plugin.main(cmd, &in, &result.out, pointers.data(), output, extra);
    // The reference ends as soon as main returns, so a callback made with it later is refused.
    host_.handles.end(reference);
    host_.suites.closeCaller(slot);

    if ((result.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE) != 0) {
        const char* message = result.out.return_msg;
        // The message is recorded only when it ends within the return_msg array.
        if (std::memchr(message, '\0', sizeof result.out.return_msg) == nullptr) {
            problem(plugin.properties.matchName + " left its message unterminated");
        } else {
            // `reports` is shared host state, so it is appended to under the host's mutex.
            std::lock_guard lock(host_.mutex);
            host_.reports.emplace_back(message);
        }
    }
    return result;
}

PF_Err EffectHost::addParam(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDef* def) {
    Answer answer;
    auto call = callOf(answer, effect_ref, PF_Cmd_PARAMS_SETUP);
    answer.out(def);
    if (answer.failed()) return answer.error();
    std::vector<StoredParam>& params = *call->params;
    // -1 means append; any other index must equal the current count, so with 2 parameters only
    // index 2 is accepted.
    if (index != -1 && index != static_cast<PF_ParamIndex>(params.size())) {
        return answer.refuse(PF_Err_BAD_CALLBACK_PARAM,
                             "index " + std::to_string(index) + " with " +
                                 std::to_string(params.size()) + " parameters");
    }
    // The check runs before the push, so `params.size()` inside it is the new index and the
    // duplicate scan covers only earlier parameters.
    checkParam(*call->plugin, params, *def);
    params.push_back(storeParam(*def));
    return PF_Err_NONE;
}

PF_Err EffectHost::registerUi(PF_ProgPtr effect_ref, PF_CustomUIInfo* info) {
    Answer answer;
    auto call = callOf(answer, effect_ref, PF_Cmd_PARAMS_SETUP);
    answer.out(info);
    if (answer.failed()) return answer.error();
    call->plugin->customUi = true;
    // The info is copied into the plugin, so the effect's pointer is not kept.
    call->plugin->ui = *info;
    return PF_Err_NONE;
}

PF_Err EffectHost::copy(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst,
                        PF_Rect* src_rect, PF_Rect* dst_rect) {
    Answer answer;
    // Any command in progress may copy; the lookup is used only to validate the reference.
    callOf(answer, effect_ref, -1);
    answer.out(src);
    answer.out(dst);
    if (answer.failed()) return answer.error();
    if (src->data == nullptr || dst->data == nullptr) {
        return answer.refuse(PF_Err_BAD_CALLBACK_PARAM, "a world without pixels");
    }
    // Only whole-world copies between worlds of the same width, height and flags are accepted.
    if (src_rect != nullptr || dst_rect != nullptr || src->width != dst->width ||
        src->height != dst->height || src->world_flags != dst->world_flags) {
        // Copies of parts of worlds are not simulated: no effect of the module makes one.
        return answer.refuse(PF_Err_BAD_CALLBACK_PARAM,
                             "rectangles, or worlds of different sizes or depths");
    }
    // Rows are copied one at a time because rowbytes can differ between the two worlds. Each row
    // copies width times the pixel size, for example 100 pixels times sizeof(PF_Pixel8) for an
    // 8-bit world.
    for (A_long y = 0; y < src->height; ++y) {
        std::memcpy(static_cast<char*>(dst->data) + size_t(y) * dst->rowbytes,
                    static_cast<const char*>(src->data) + size_t(y) * src->rowbytes,
                    size_t(src->width) * pixelBytes(*src));
    }
    return PF_Err_NONE;
}

void EffectHost::describeModuleEffects(Project& project) {
    for (Item& item : project.items) {
        for (Layer& layer : item.comp.layers) {
            for (Effect& effect : layer.effects) {
                // Effects without a match name are not the module's and are left as the project
                // describes them.
                if (effect.matchName.empty()) continue;
                // setUp may throw, which stops the description part-way through the project.
                const EffectPlugin& plugin = setUp(effect.matchName);
                effect.name = effect.englishName = plugin.properties.name;
                effect.params.clear();
                // The plugin's list starts with the input layer, so the project's parameters start
                // with a NoData entry for it.
                for (const StoredParam& param : plugin.params) effect.params.push_back(projectParam(param));
            }
        }
    }
}

EffectInstance& EffectHost::add(std::unique_ptr<EffectInstance> instance) {
    instances_.push_back(std::move(instance));
    EffectInstance& added = *instances_.back();
    // Instances that have no Effect, such as those made without a layer, are not indexed.
    if (added.effect() != nullptr) byEffect_[added.effect()] = &added;
    return added;
}

void EffectHost::applyModuleEffects(const std::shared_ptr<const LoadedProject>& project) {
    for (const Item& item : project->data().items) {
        for (const Layer& layer : item.comp.layers) {
            for (size_t i = 0; i < layer.effects.size(); ++i) {
                const Effect& effect = layer.effects[i];
                if (effect.matchName.empty()) continue;
                // Only `find` is called here, so no set-up command is sent at this point; the
                // layer and the effect's position on it go to the instance.
                EffectInstance& instance = add(std::make_unique<EffectInstance>(
                    *this, find(effect.matchName), project, &layer, i));
                for (const auto& [name, value] : effect.values) {
                    // Saved values are matched to parameters by name and set before the instance
                    // is applied.
                    instance.setValue(instance.indexOf(name), value);
                }
                instance.apply();
            }
        }
    }
}

void EffectHost::closeInstances() {
    // Each instance is set down in the order it was added, before any of them is destroyed.
    for (auto& instance : instances_) instance->command(PF_Cmd_SEQUENCE_SETDOWN);
    instances_.clear();
    byEffect_.clear();
}

// `at` throws std::out_of_range for an index past the end.
EffectInstance& EffectHost::instance(size_t index) const { return *instances_.at(index); }

EffectInstance* EffectHost::instanceOf(const Effect* effect) const {
    auto it = byEffect_.find(effect);
    return it == byEffect_.end() ? nullptr : it->second;
}

EffectInstance& EffectHost::addInstanceWithoutLayer(const std::string& matchName) {
    return add(std::make_unique<EffectInstance>(*this, setUp(matchName), nullptr, nullptr, 0));
}

AEGP_InstalledEffectKey EffectHost::installedKey(const Effect& effect) {
    // The match name is used when there is one; otherwise the English name.
    const std::string& name = effect.matchName.empty() ? effect.englishName : effect.matchName;
    auto it = std::find(installed_.begin(), installed_.end(), name);
    // A name is added the first time it is asked for, so keys stay stable: the first name gets 1,
    // the next new one gets 2.
    if (it == installed_.end()) it = installed_.insert(installed_.end(), name);
    return static_cast<AEGP_InstalledEffectKey>(it - installed_.begin()) + 1;
}

const std::string* EffectHost::matchNameOf(AEGP_InstalledEffectKey key) const {
    // Key 0, negative keys and keys past the end give null.
    if (key < 1 || static_cast<size_t>(key) > installed_.size()) return nullptr;
    return &installed_[static_cast<size_t>(key) - 1];
}

AEGP_DynStreamFlags EffectHost::streamFlags(const StreamRecord& stream) const {
    // A stream with a negative parameter index, or with no instance behind its effect, reads as
    // having no flags.
    EffectInstance* instance = stream.param >= 0 ? instanceOf(stream.effect) : nullptr;
    return instance != nullptr ? instance->streamFlags(stream.param) : 0;
}

bool EffectHost::setStreamFlag(const StreamRecord& stream, AEGP_DynStreamFlags flag, bool set,
                               bool undoable) {
    EffectInstance* instance = stream.param >= 0 ? instanceOf(stream.effect) : nullptr;
    if (instance == nullptr) return false;
    instance->setStreamFlag(stream.param, flag, set, undoable);
    return true;
}

}  // namespace sim
