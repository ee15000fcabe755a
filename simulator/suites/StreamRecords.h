#pragma once
// What the host's stream, stream-value, effect and marker handles stand for, shared by the
// suites that make and read them.
#include <memory>
#include <string>

#include "hostapi/stream_value.h"
#include "simulator/project/LoadedProject.h"
#include "simulator/suites/Answer.h"

namespace sim {

struct EffectRecord {
    std::shared_ptr<const LoadedProject> project;  // kept alive while the handle lives
    const Layer* layer;
    size_t index;

    const Effect& effect() const { return layer->effects[index]; }
};

// A layer's own stream, an effect's own stream (param -1) or one of its parameters.
struct StreamRecord {
    std::shared_ptr<const LoadedProject> project;
    const Layer* layer;
    AEGP_LayerStream layerStream = 0;
    const Effect* effect = nullptr;
    int param = -1;

    std::string label() const;
    std::string name(bool english) const;
};

struct MarkerRecord {
    std::shared_ptr<const LoadedProject> project;
    const Marker* marker;
};

struct StreamValueRecord {
    std::string label;
};

// The stream of a layer, or false for a stream that layer doesn't have (a light's colour
// on a solid, the time remap of a layer without time remapping).
bool layerHasStream(const Layer& layer, AEGP_LayerStream stream);
AEGP_StreamType streamTypeOf(const StreamRecord& stream);
// The property behind a stream with a value over time; null for a group, a layer
// reference or a marker stream.
const Property* propertyOf(const StreamRecord& stream);
// The value at a time of the layer's composition; false for a stream without a value.
bool streamValueAt(const StreamRecord& stream, double compSeconds, AEGP_StreamVal2& value);

// A new effect reference for the module to dispose of.
AEGP_EffectRefH newEffectRef(EffectRecord record);
// A new stream handle for the module to dispose of.
AEGP_StreamRefH newStream(StreamRecord record);
// A new stream-value handle for the module to dispose of (with anything made under it).
AEGP_StreamRefH newStreamValue(const StreamRecord& stream);
// The stream a live stream handle stands for, or null (the answer refuses).
std::shared_ptr<StreamRecord> streamOf(AEGP_StreamRefH handle, Answer& answer);

template <typename Out, typename Fill>
A_Err answerAboutStream(AEGP_StreamRefH handle, Out* out, Fill fill) {
    return answerFrom(out, [&](Answer& answer) { return streamOf(handle, answer); }, fill);
}

}  // namespace sim
