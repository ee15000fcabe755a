// The Stream, Dynamic Stream, Keyframe and Marker suites: a layer's own streams and its
// effects' parameters, their values at a time, their keyframes, and markers' cue points.
#include "hostapi/dynamic_stream_suite.h"
#include "hostapi/keyframe_suite.h"
#include "hostapi/marker_suite.h"
#include "hostapi/stream_suite.h"
#include "simulator/HostCall.h"
#include "simulator/HostState.h"
#include "simulator/project/LayerEvaluation.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/StreamRecords.h"
#include "simulator/suites/Utf16.h"

namespace sim {

namespace {

using Owner = HandleTable::Owner;

// The label is taken before the record is moved into the shared pointer, because the move can
// leave the record's fields empty. The handle is owned by the module, which must dispose of it.
AEGP_StreamRefH newStream(StreamRecord record) {
    const std::string label = record.label();
    return static_cast<AEGP_StreamRefH>(currentHost().handles.add(
        HandleKind::Stream, Owner::Module, std::make_shared<StreamRecord>(std::move(record)), label));
}

// A handle that is dead or of another kind makes the answer refuse, and the result is null.
std::shared_ptr<StreamRecord> streamOf(AEGP_StreamRefH handle, Answer& answer) {
    return answer.handle<StreamRecord>(handle, HandleKind::Stream);
}

// A new value handle, owned by the caller; `parent` handles (a marker) go with it.
AEGP_StreamRefH newValueHandle(const StreamRecord& stream) {
    // The value record keeps only the stream's label, not the project, so it holds no layer or
    // effect alive.
    return static_cast<AEGP_StreamRefH>(currentHost().handles.add(
        HandleKind::StreamValue, Owner::Module,
        std::make_shared<StreamValueRecord>(StreamValueRecord{stream.label()}),
        "value of " + stream.label()));
}

// Layer time goes through compSeconds; any other mode is already composition time.
double compTimeOf(const Layer& layer, AEGP_LTimeMode mode, double seconds) {
    return mode == AEGP_LTimeMode_LayerTime ? compSeconds(layer, seconds) : seconds;
}

A_Err getNewLayerStream(AEGP_PluginID, AEGP_LayerH handle, AEGP_LayerStream which,
                        AEGP_StreamRefH* stream) {
    // The layer lookup and the out-pointer check both run before the single failed() test.
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(stream);
    if (answer.failed()) return answer.error();
    // A stream the layer lacks is refused before a handle is made. A layer stream record has no
    // effect and param -1.
    if (!layerHasStream(*layer, which)) {
        return answer.refuse(kHostErrorGeneric, "layer stream " + std::to_string(which) +
                                                    " of a layer that has no such stream");
    }
    *stream = newStream({answer.sharedProject(), layer, which});
    return A_Err_NONE;
}

// The stream lookup and its failure are handled by answerFrom, and fill runs only on a live stream
// record.
template <typename Out, typename Fill>
A_Err answerAboutStream(AEGP_StreamRefH handle, Out* out, Fill fill) {
    return answerFrom(out, [&](Answer& answer) { return streamOf(handle, answer); }, fill);
}

// The parameter count bounds getNewEffectStreamByIndex: a count of 2 allows indices 0 and 1.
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
    // For a 2-parameter effect, index 2 or -1 is refused as a bad argument. Index 1 yields a
    // stream with the effect set and param 1.
    if (index < 0 || index >= static_cast<A_long>(effect->effect().params.size())) {
        return answer.refuse(kHostErrorBadArgument, "parameter index " + std::to_string(index));
    }
    *stream = newStream({effect->project, effect->layer, 0, &effect->effect(), static_cast<int>(index)});
    return A_Err_NONE;
}

// Only Stream handles are released here; value handles go through disposeStreamValue.
A_Err disposeStream(AEGP_StreamRefH handle) {
    Answer answer;
    answer.dispose(handle, HandleKind::Stream);
    return answer.error();
}

// A nonzero forceEnglish chooses the English name, which is handed out as UTF-16 in a memory
// handle.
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

// The trailing boolean is not read. The value handle is created only after a value is found, so a
// refusal leaves nothing to dispose.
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
    value->streamH = newValueHandle(*stream);
    return A_Err_NONE;
}

// A null value pointer returns before dispose. Disposing the value handle also takes any marker
// handle made with it as parent.
A_Err disposeStreamValue(AEGP_StreamValue2* value) {
    Answer answer;
    if (answer.out(value) == nullptr) return answer.error();
    answer.dispose(value->streamH, HandleKind::StreamValue);
    return answer.error();
}

// A local record stands in for a handle, so nothing is left to dispose. The type out-pointer may
// be null.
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

// Only an effect parameter has a parent handed out: param 2 of an effect gives that effect's own
// stream (param -1). Asking again on that result, or on any layer stream, is refused.
A_Err getNewParentStreamRef(AEGP_PluginID, AEGP_StreamRefH handle, AEGP_StreamRefH* parent) {
    Answer answer;
    auto stream = streamOf(handle, answer);
    answer.out(parent);
    if (answer.failed()) return answer.error();
    if (stream->effect == nullptr || stream->param < 0) {
        return answer.refuse(kHostErrorGeneric, "a stream whose parent the host doesn't hand out");
    }
    *parent = newStream({stream->project, stream->layer, 0, stream->effect, -1});
    return A_Err_NONE;
}

// A layer's marker stream counts the layer's markers rather than keys. Any other stream counts its
// property's keys, and a stream with no property (a group or layer reference) counts 0.
A_Err getStreamNumKFs(AEGP_StreamRefH handle, A_long* count) {
    return answerAboutStream(handle, count, [](const StreamRecord& stream, Answer&) {
        if (stream.effect == nullptr && stream.layerStream == AEGP_LayerStream_MARKER) {
            return static_cast<A_long>(stream.layer->markers.size());
        }
        const Property* property = propertyOf(stream);
        return property ? static_cast<A_long>(property->keys.size()) : 0;
    });
}

A_Err getNewKeyframeValue(AEGP_PluginID, AEGP_StreamRefH handle, A_long index,
                          AEGP_StreamValue2* value) {
    Answer answer;
    auto stream = streamOf(handle, answer);
    answer.out(value);
    if (answer.failed()) return answer.error();
    // Every stream but a layer's marker stream reads a key: the key's time, the first of its pair,
    // is the time passed to streamValueAt. A stream with no property refuses every index.
    if (stream->effect != nullptr || stream->layerStream != AEGP_LayerStream_MARKER) {
        const Property* property = propertyOf(*stream);
        if (property == nullptr || index < 0 || index >= static_cast<A_long>(property->keys.size())) {
            return answer.refuse(kHostErrorBadArgument, "keyframe index " + std::to_string(index));
        }
        AEGP_StreamVal2 val;
        streamValueAt(*stream, property->keys[index].first, val);
        value->val = val;
        value->streamH = newValueHandle(*stream);
        return A_Err_NONE;
    }
    // A marker stream's index runs over the layer's markers: with 3 markers, index 3 is refused.
    const auto& markers = stream->layer->markers;
    if (index < 0 || index >= static_cast<A_long>(markers.size())) {
        return answer.refuse(kHostErrorBadArgument, "marker index " + std::to_string(index));
    }
    // The value handle is made first because it is the parent passed for the marker handle. The
    // val is zeroed so only markerP is set. The marker handle is owned by the host, and the
    // MarkerRecord keeps the project alive.
    value->streamH = newValueHandle(*stream);
    value->val = {};
    value->val.markerP = static_cast<AEGP_MarkerValP>(currentHost().handles.add(
        HandleKind::Marker, Owner::Host,
        std::make_shared<MarkerRecord>(MarkerRecord{stream->project, &markers[index]}),
        "marker " + std::to_string(index) + " of layer " + std::to_string(stream->layer->id),
        value->streamH));
    return A_Err_NONE;
}

std::shared_ptr<MarkerRecord> markerOf(AEGP_MarkerValP handle, Answer& answer) {
    return answer.handle<MarkerRecord>(handle, HandleKind::Marker);
}

// Counts the cue-point key/value pairs of a live marker handle; a dead one makes answerFrom
// refuse.
A_Err countCuePointParams(AEGP_MarkerValP handle, A_long* count) {
    return answerFrom(count, [&](Answer& answer) { return markerOf(handle, answer); },
                      [](const MarkerRecord& marker, Answer&) {
                          return static_cast<A_long>(marker.marker->cuePointParams.size());
                      });
}

// Both out-pointers are checked before failed(), and the index is checked against the cue-point
// pairs: with 2 pairs, only 0 and 1 pass.
A_Err getIndCuePointParam(AEGP_MarkerValP handle, A_long index, AEGP_MemHandle* key,
                          AEGP_MemHandle* value) {
    Answer answer;
    auto marker = markerOf(handle, answer);
    answer.out(key);
    answer.out(value);
    if (answer.failed()) return answer.error();
    const auto& params = marker->marker->cuePointParams;
    if (index < 0 || index >= static_cast<A_long>(params.size())) {
        return answer.refuse(kHostErrorBadArgument, "cue-point parameter index " + std::to_string(index));
    }
    *key = currentHost().memory.allocateUtf16("cue-point key", utf16Of(params[index].first));
    *value = currentHost().memory.allocateUtf16("cue-point value", utf16Of(params[index].second));
    return A_Err_NONE;
}

// The disposers go through anyThreadRelease; every other entry goes through anyThread.
const AEGP_StreamSuite11 streamSuite{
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

const AEGP_DynamicStreamSuite5 dynamicStreamSuite{
    anyThread<"AEGP_GetNewParentStreamRef", getNewParentStreamRef>,
};

const AEGP_KeyframeSuite5 keyframeSuite{
    anyThread<"AEGP_GetStreamNumKFs", getStreamNumKFs>,
    anyThread<"AEGP_GetNewKeyframeValue", getNewKeyframeValue>,
};

const AEGP_MarkerSuite3 markerSuite{
    anyThread<"AEGP_CountCuePointParams", countCuePointParams>,
    anyThread<"AEGP_GetIndCuePointParam", getIndCuePointParam>,
};

}  // namespace

// The four tables are added by address; each is a static const object, so each lives past the
// call.
void installStreamSuites(HostState& host) {
    host.suites.add(&streamSuite);
    host.suites.add(&dynamicStreamSuite);
    host.suites.add(&keyframeSuite);
    host.suites.add(&markerSuite);
}

}  // namespace sim
