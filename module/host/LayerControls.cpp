/*
 * Reads the number, colour, 3D and (optionally) layer-reference values of a layer's "QF " effects
 * at one layer time, into maps keyed by effect name. readLayerControls walks the effects in order.
 * For each one it takes parameter 1's stream and that stream's parent, which carries the name,
 * then filters by prefix and type before handing the value to store. controlValue later reads the
 * first float back out. Each host handle is held by a scoped owner for one loop pass, so an effect
 * that is skipped or throws still gives its handles back.
 */
#include "host/LayerControls.h"

#include "host/HostStrings.h"
#include "host/ModuleGlobals.h"
#include "host/RecordNumbers.h"
#include "host/ScopedHostHandles.h"
#include "host/SuiteHolder.h"
#include "hostapi/dynamic_stream_suite.h"

namespace qf {

namespace {

// Compared over its three characters without the NUL (sizeof minus one), so "QF Speed" matches and
// "QFSpeed" or "qf Speed" do not.
constexpr char kControlPrefix[] = "QF ";

// Only these types are stored, so only these are read: a parameter of any other type (a
// group, a 2D point) can't fail the read.
bool isStored(AEGP_StreamType type, bool wantsLayerRefs) {
    switch (type) {
        case AEGP_StreamType_OneD:
        case AEGP_StreamType_COLOR:
        case AEGP_StreamType_ThreeD:
        case AEGP_StreamType_ThreeD_SPATIAL: return true;
        case AEGP_StreamType_LAYER_ID: return wantsLayerRefs;
        default: return false;
    }
}

// A LAYER_ID only reaches here when isStored allowed it, which needs a non-null layerRefs.
// controls[name] first makes a (1, 1, 1, 1) entry, which the assignment then overwrites. A
// repeated name replaces the earlier value, so the last effect of that name wins.
void store(AEGP_StreamType type, const AEGP_StreamVal2& value, const std::string& name,
           ControlMap& controls, LayerRefMap* layerRefs) {
    switch (type) {
        case AEGP_StreamType_OneD:
            controls[name].v = {saturatingFloat(value.one_d), 0, 0, 0};
            break;
        case AEGP_StreamType_COLOR:
            controls[name].v = {saturatingFloat(value.color.red), saturatingFloat(value.color.green),
                                saturatingFloat(value.color.blue), saturatingFloat(value.color.alpha)};
            break;
        case AEGP_StreamType_ThreeD:
        case AEGP_StreamType_ThreeD_SPATIAL:
            controls[name].v = {saturatingFloat(value.three_d.x), saturatingFloat(value.three_d.y),
                                saturatingFloat(value.three_d.z), 0};
            break;
        case AEGP_StreamType_LAYER_ID:
            (*layerRefs)[name] = value.layer_id;
            break;
        default:
            break;
    }
}

}  // namespace

ControlMap readLayerControls(AEGP_LayerH layer, const A_Time* layerTime, LayerRefMap* layerRefs) {
    SuiteHolder<AEGP_EffectSuite5> effects(basicSuite);
    SuiteHolder<AEGP_StreamSuite11> streams(basicSuite);
    SuiteHolder<AEGP_DynamicStreamSuite5> dynamicStreams(basicSuite);

    ControlMap controls;
    A_long effectCount = 0;
    throwIfAeError(effects->AEGP_GetLayerNumEffects(layer, &effectCount));
    for (A_long index = 0; index < effectCount; ++index) {
        ScopedEffect effect(effects.get());
        effect.make([&](AEGP_EffectRefH* made) {
            return effects->AEGP_GetLayerEffectByIndex(pluginId, layer, index, made);
        });
        A_long paramCount = 0;
        throwIfAeError(streams->AEGP_GetEffectNumParamStreams(effect.get(), &paramCount));
        // Parameter 1 is read below, so an effect with fewer than two parameter streams cannot be
        // a control.
        if (paramCount < 2) continue;

        ScopedStream valueStream(streams.get());
        valueStream.make([&](AEGP_StreamRefH* made) {
            return streams->AEGP_GetNewEffectStreamByIndex(pluginId, effect.get(), 1, made);
        });
        // The parent of parameter 1's stream is the effect's own stream, whose name is what the
        // prefix test and the maps use.
        ScopedStream effectStream(streams.get());
        effectStream.make([&](AEGP_StreamRefH* made) {
            return dynamicStreams->AEGP_GetNewParentStreamRef(pluginId, valueStream.get(), made);
        });
        AEGP_MemHandle nameHandle = nullptr;
        throwIfAeError(streams->AEGP_GetStreamName(pluginId, effectStream.get(), false, &nameHandle));
        const std::string name = utf16MemHandleToUtf8(nameHandle);
        if (name.compare(0, sizeof(kControlPrefix) - 1, kControlPrefix) != 0) continue;

        AEGP_StreamType type = AEGP_StreamType_NO_DATA;
        throwIfAeError(streams->AEGP_GetStreamType(valueStream.get(), &type));
        // Layer references are skipped outright when the caller passed no map to hold them.
        if (!isStored(type, layerRefs != nullptr)) continue;
        ScopedStreamValue value(streams.get());
        value.make([&](AEGP_StreamValue2* made) {
            return streams->AEGP_GetNewStreamValue(pluginId, valueStream.get(), AEGP_LTimeMode_LayerTime,
                                                   layerTime, false, made);
        });
        store(type, value.value(), name, controls, layerRefs);
    }
    return controls;
}

float controlValue(const ControlMap& controls, const std::string& name, float whenAbsent) {
    const auto found = controls.find(name);
    // Only v[0] is returned: a number's value, a colour's red or a point's x.
    return found == controls.end() ? whenAbsent : found->second.v[0];
}

}  // namespace qf
