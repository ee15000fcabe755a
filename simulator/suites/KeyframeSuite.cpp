// The Keyframe suite: a stream's keyframes; a marker stream's are its markers.
#include "hostapi/keyframe_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/StreamRecords.h"

namespace sim {

namespace {

// A layer's marker stream counts the layer's markers. Any other stream counts its property's keys,
// and streams without a property (such as a layer-ID parameter or a whole effect) report 0.
A_Err getStreamNumKFs(AEGP_StreamRefH handle, A_long* count) {
    return answerAboutStream(handle, count, [](const StreamRecord& stream, Answer&) {
        if (stream.effect == nullptr && stream.layerStream == AEGP_LayerStream_MARKER) {
            return static_cast<A_long>(stream.layer->markers.size());
        }
        const Property* property = propertyOf(stream);
        return property ? static_cast<A_long>(property->keys.size()) : 0;
    });
}

// Fills value with one keyframe: an evaluated property value for ordinary streams, or a marker
// handle for a layer's marker stream.
A_Err getNewKeyframeValue(AEGP_PluginID, AEGP_StreamRefH handle, A_long index,
                          AEGP_StreamValue2* value) {
    Answer answer;
    auto stream = streamOf(handle, answer);
    answer.out(value);
    if (answer.failed()) return answer.error();
    // Effect streams never take the marker branch, even if their layerStream field matches the
    // marker constant.
    if (stream->effect != nullptr || stream->layerStream != AEGP_LayerStream_MARKER) {
        const Property* property = propertyOf(*stream);
        // A missing property is refused the same way as an out-of-range index.
        if (property == nullptr || index < 0 || index >= static_cast<A_long>(property->keys.size())) {
            return answer.refuse(kHostErrorBadArgument, "keyframe index " + std::to_string(index));
        }
        AEGP_StreamVal2 val;
        // The property is evaluated at the keyframe's own time (the key's first element), so val
        // holds the value the stream has at that key.
        streamValueAt(*stream, property->keys[index].first, val);
        value->val = val;
        value->streamH = newStreamValue(*stream);
        return A_Err_NONE;
    }
    // Marker branch: index is checked against the layer's marker list instead of property keys.
    const auto& markers = stream->layer->markers;
    if (index < 0 || index >= static_cast<A_long>(markers.size())) {
        return answer.refuse(kHostErrorBadArgument, "marker index " + std::to_string(index));
    }
    value->streamH = newStreamValue(*stream);
    // val is zeroed so that markerP is the only member set.
    value->val = {};
    // The marker handle is owned by the Host, unlike the Module-owned stream value created above.
    // It points at the marker inside the layer's list and is registered together with the new
    // stream-value handle.
    value->val.markerP = static_cast<AEGP_MarkerValP>(currentHost().handles.add(
        HandleKind::Marker, HandleTable::Owner::Host,
        std::make_shared<MarkerRecord>(MarkerRecord{stream->project, &markers[index]}),
        "marker " + std::to_string(index) + " of layer " + std::to_string(stream->layer->id),
        value->streamH));
    return A_Err_NONE;
}

const AEGP_KeyframeSuite5 table{
    anyThread<"AEGP_GetStreamNumKFs", getStreamNumKFs>,
    anyThread<"AEGP_GetNewKeyframeValue", getNewKeyframeValue>,
};

}  // namespace

void installKeyframeSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
