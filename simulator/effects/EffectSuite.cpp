// The Effect suite: the effects on a layer, in their order.
#include <algorithm>
#include <string>

#include "hostapi/effect_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/effects/EffectHost.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/StreamRecords.h"

namespace sim {

namespace {

A_Err getLayerNumEffects(AEGP_LayerH handle, A_long* count) {
    // The count is the size of the layer's effects list, narrowed to A_long.
    return answerAboutLayer(handle, count, [](const Layer& layer, Answer&) {
        return static_cast<A_long>(layer.effects.size());
    });
}

A_Err getLayerEffectByIndex(AEGP_PluginID, AEGP_LayerH handle, A_long index,
                            AEGP_EffectRefH* effect) {
    // The layer handle and the output pointer are checked first, and any recorded failure is
    // returned before the index is looked at.
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(effect);
    if (answer.failed()) return answer.error();
    // The index must lie in 0 to count minus 1, so for a layer with 3 effects, index 3 or -1 is
    // refused with kHostErrorBadArgument.
    if (index < 0 || index >= static_cast<A_long>(layer->effects.size())) {
        return answer.refuse(kHostErrorBadArgument, "effect index " + std::to_string(index));
    }
    *effect = newEffectRef({answer.sharedProject(), layer, static_cast<size_t>(index)});
    return A_Err_NONE;
}

A_Err disposeEffect(AEGP_EffectRefH effect) {
    Answer answer;
    // Releases the reference as an Effect handle and returns whatever error the answer recorded.
    answer.dispose(effect, HandleKind::Effect);
    return answer.error();
}

A_Err getInstalledKeyFromLayerEffect(AEGP_EffectRefH handle, AEGP_InstalledEffectKey* key) {
    Answer answer;
    auto effect = answer.handle<EffectRecord>(handle, HandleKind::Effect);
    answer.out(key);
    if (answer.failed()) return answer.error();
    *key = currentHost().effects.installedKey(effect->effect());
    return A_Err_NONE;
}

A_Err getEffectMatchName(AEGP_InstalledEffectKey key, A_char* matchName) {
    Answer answer;
    answer.out(matchName);
    const std::string* name = currentHost().effects.matchNameOf(key);
    // An unknown key records a refusal, and the failed() check that follows returns it, so a null
    // name is never dereferenced.
    if (name == nullptr) answer.refuse(kHostErrorBadArgument, "installed effect key " + std::to_string(key));
    if (answer.failed()) return answer.error();
    // Copies at most AEGP_MAX_EFFECT_MATCH_NAME_SIZE characters and then a NUL, so a longer name
    // is cut short and the caller's buffer needs room for one byte past that limit.
    const size_t length = std::min<size_t>(name->size(), AEGP_MAX_EFFECT_MATCH_NAME_SIZE);
    name->copy(matchName, length);
    matchName[length] = '\0';
    return A_Err_NONE;
}

// The entries follow the suite's declared order, and the release wrapper is used only for
// disposal.
const AEGP_EffectSuite5 table{
    anyThread<"AEGP_GetLayerNumEffects", getLayerNumEffects>,
    anyThread<"AEGP_GetLayerEffectByIndex", getLayerEffectByIndex>,
    anyThreadRelease<"AEGP_DisposeEffect", disposeEffect>,
    anyThread<"AEGP_GetInstalledKeyFromLayerEffect", getInstalledKeyFromLayerEffect>,
    anyThread<"AEGP_GetEffectMatchName", getEffectMatchName>,
};

}  // namespace

// Registers the table with the host's list of suites.
void installEffectSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
