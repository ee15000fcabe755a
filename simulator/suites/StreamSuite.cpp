// The Stream suite: a layer's own streams and its effects' parameters, and their values
// at a time.
#include "hostapi/stream_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/project/LayerEvaluation.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/StreamRecords.h"
#include "simulator/suites/Utf16.h"

namespace sim {

namespace {

// Layer time is turned into composition seconds through compSeconds for the layer. Any other mode
// is taken as composition time already, so the value passes through unchanged.
double compTimeOf(const Layer& layer, AEGP_LTimeMode mode, double seconds) {
    return mode == AEGP_LTimeMode_LayerTime ? compSeconds(layer, seconds) : seconds;
}

A_Err getNewLayerStream(AEGP_PluginID, AEGP_LayerH handle, AEGP_LayerStream which,
                        AEGP_StreamRefH* stream) {
    // The layer lookup and the out-pointer check both run before failed() is asked, so an unknown
    // layer and a null stream pointer are each checked before the call returns.
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(stream);
    if (answer.failed()) return answer.error();
    // A stream the layer lacks is refused before any handle is made, so no stream handle ever
    // names a missing stream. A stream it has becomes a module-owned handle with no effect and
    // param -1.
    if (!layerHasStream(*layer, which)) {
        return answer.refuse(kHostErrorGeneric, "layer stream " + std::to_string(which) +
                                                    " of a layer that has no such stream");
    }
    *stream = newStream({answer.sharedProject(), layer, which});
    return A_Err_NONE;
}

// The count bounds the index that getNewEffectStreamByIndex accepts: a count of 3 allows indices 0
// to 2.
A_Err getEffectNumParamStreams(AEGP_EffectRefH handle, A_long* count) {
    return answerFrom(
        count, [&](Answer& answer) { return answer.handle<EffectRecord>(handle, HandleKind::Effect); },
        [](const EffectRecord& effect, Answer&) { return static_cast<A_long>(effect.effect().params.size()); });
}

A_Err getNewEffectStreamByIndex(AEGP_PluginID, AEGP_EffectRefH handle, A_long index,
                                AEGP_StreamRefH* stream) {
    Answer answer;
    auto effect = answer.handle<EffectRecord>(handle, HandleKind::Effect);
    answer.out(stream);
    if (answer.failed()) return answer.error();
    // For an effect with 3 parameters, index 3 or -1 is refused as a bad argument. Index 2 gives a
    // stream with layerStream 0 pointing at the effect and param 2.
    if (index < 0 || index >= static_cast<A_long>(effect->effect().params.size())) {
        return answer.refuse(kHostErrorBadArgument, "parameter index " + std::to_string(index));
    }
    *stream = newStream({effect->project, effect->layer, 0, &effect->effect(), static_cast<int>(index)});
    return A_Err_NONE;
}

// Only handles of the Stream kind are disposed here; a stream-value handle is left to
// disposeStreamValue.
A_Err disposeStream(AEGP_StreamRefH handle) {
    Answer answer;
    answer.dispose(handle, HandleKind::Stream);
    return answer.error();
}

// A nonzero forceEnglish asks the record for its English name. The text goes out as UTF-16 in a
// memory handle.
A_Err getStreamName(AEGP_PluginID, AEGP_StreamRefH handle, A_Boolean forceEnglish,
                    AEGP_MemHandle* name) {
    Answer answer;
    auto stream = streamOf(handle, answer);
    answer.out(name);
    if (answer.failed()) return answer.error();
    *name = currentHost().memory.allocateUtf16("stream name", utf16Of(stream->name(forceEnglish != 0)));
    return A_Err_NONE;
}

A_Err getStreamType(AEGP_StreamRefH handle, AEGP_StreamType* type) {
    return answerAboutStream(handle, type, [](const StreamRecord& stream, Answer&) { return streamTypeOf(stream); });
}

// The trailing boolean is not read. The value handle is made only after a value is found, so a
// stream with no value leaves the module nothing to dispose.
A_Err getNewStreamValue(AEGP_PluginID, AEGP_StreamRefH handle, AEGP_LTimeMode mode,
                        const A_Time* time, A_Boolean, AEGP_StreamValue2* value) {
    Answer answer;
    auto stream = streamOf(handle, answer);
    const double t = answer.seconds(time);
    answer.out(value);
    if (answer.failed()) return answer.error();
    AEGP_StreamVal2 val;
    if (!streamValueAt(*stream, compTimeOf(*stream->layer, mode, t), val)) {
        return answer.refuse(kHostErrorGeneric, {});  // an answer, not a misuse: no value
    }
    value->val = val;
    value->streamH = newStreamValue(*stream);
    return A_Err_NONE;
}

// A null value pointer returns the out-check error before any dispose is tried.
A_Err disposeStreamValue(AEGP_StreamValue2* value) {
    Answer answer;
    if (answer.out(value) == nullptr) return answer.error();
    answer.dispose(value->streamH, HandleKind::StreamValue);
    return answer.error();
}

// The record here is a local, not a handle, so nothing needs disposing. layerHasStream is checked
// first so streamValueAt only sees streams the layer has. The type out-pointer is optional.
A_Err getLayerStreamValue(AEGP_LayerH handle, AEGP_LayerStream which, AEGP_LTimeMode mode,
                          const A_Time* time, A_Boolean, AEGP_StreamVal2* value,
                          AEGP_StreamType* type) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    const double t = answer.seconds(time);
    answer.out(value);
    if (answer.failed()) return answer.error();
    const StreamRecord stream{answer.sharedProject(), layer, which};
    if (!layerHasStream(*layer, which) || !streamValueAt(stream, compTimeOf(*layer, mode, t), *value)) {
        return answer.refuse(kHostErrorGeneric, "layer stream " + std::to_string(which) +
                                                    " that has no value on this layer");
    }
    if (type != nullptr) *type = streamTypeOf(stream);
    return A_Err_NONE;
}

// The disposers go through anyThreadRelease; every other entry goes through anyThread.
const AEGP_StreamSuite11 table{
    anyThread<"AEGP_GetNewLayerStream", getNewLayerStream>,
    anyThread<"AEGP_GetEffectNumParamStreams", getEffectNumParamStreams>,
    anyThread<"AEGP_GetNewEffectStreamByIndex", getNewEffectStreamByIndex>,
    anyThreadRelease<"AEGP_DisposeStream", disposeStream>,
    anyThread<"AEGP_GetStreamName", getStreamName>,
    anyThread<"AEGP_GetStreamType", getStreamType>,
    anyThread<"AEGP_GetNewStreamValue", getNewStreamValue>,
    anyThreadRelease<"AEGP_DisposeStreamValue", disposeStreamValue>,
    anyThread<"AEGP_GetLayerStreamValue", getLayerStreamValue>,
};

}  // namespace

// The suite is added by address, so the static table must outlive the host.
void installStreamSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
