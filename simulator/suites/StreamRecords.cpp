/*
 * Describes the streams a plugin can reach and turns them into values and handles. A StreamRecord
 * is a layer stream when it has no effect, a whole effect when param is negative, and an effect
 * parameter otherwise. A fixed table gives each built-in layer stream its name and type. That
 * type, narrowed for 2D layers, chooses which Property backs the stream and how its evaluated Vec4
 * is written into the host value union. The factory functions at the end register new Effect,
 * Stream and StreamValue handles in the host handle table, all Module-owned.
 */
#include "simulator/suites/StreamRecords.h"

#include "simulator/core/HostState.h"

namespace sim {

namespace {

// One row of the built-in layer stream table: the host enum, its display name and its value type.
struct LayerStreamInfo {
    AEGP_LayerStream stream;
    const char* name;
    AEGP_StreamType type;  // spatial streams are 2D on a 2D layer
};

// Every layer stream the host knows about. Streams not listed here have no name or type, and
// layerHasStream rejects them.
constexpr LayerStreamInfo kLayerStreams[] = {
    {AEGP_LayerStream_ANCHORPOINT, "Anchor Point", AEGP_StreamType_ThreeD_SPATIAL},
    {AEGP_LayerStream_POSITION, "Position", AEGP_StreamType_ThreeD_SPATIAL},
    {AEGP_LayerStream_SCALE, "Scale", AEGP_StreamType_ThreeD},
    {AEGP_LayerStream_ROTATION, "Z Rotation", AEGP_StreamType_OneD},
    {AEGP_LayerStream_OPACITY, "Opacity", AEGP_StreamType_OneD},
    {AEGP_LayerStream_TIME_REMAP, "Time Remap", AEGP_StreamType_OneD},
    {AEGP_LayerStream_ORIENTATION, "Orientation", AEGP_StreamType_ThreeD},
    {AEGP_LayerStream_ROTATE_X, "X Rotation", AEGP_StreamType_OneD},
    {AEGP_LayerStream_ROTATE_Y, "Y Rotation", AEGP_StreamType_OneD},
    {AEGP_LayerStream_MARKER, "Marker", AEGP_StreamType_MARKER},
    {AEGP_LayerStream_ZOOM, "Zoom", AEGP_StreamType_OneD},
    {AEGP_LayerStream_INTENSITY, "Intensity", AEGP_StreamType_OneD},
    {AEGP_LayerStream_COLOR, "Color", AEGP_StreamType_COLOR},
    {AEGP_LayerStream_CONE_ANGLE, "Cone Angle", AEGP_StreamType_OneD},
    {AEGP_LayerStream_CONE_FEATHER, "Cone Feather", AEGP_StreamType_OneD},
    {AEGP_LayerStream_SHADOW_DARKNESS, "Shadow Darkness", AEGP_StreamType_OneD},
    {AEGP_LayerStream_CASTS_SHADOWS, "Casts Shadows", AEGP_StreamType_OneD},
    {AEGP_LayerStream_LIGHT_FALLOFF_TYPE, "Falloff", AEGP_StreamType_OneD},
    {AEGP_LayerStream_LIGHT_FALLOFF_DISTANCE, "Falloff Distance", AEGP_StreamType_OneD},
};

// Linear search; returns null for a stream that is not in the table.
const LayerStreamInfo* infoOf(AEGP_LayerStream stream) {
    for (const LayerStreamInfo& info : kLayerStreams) {
        if (info.stream == stream) return &info;
    }
    return nullptr;
}

// Returns a pointer into the layer itself. Marker and unlisted streams have no Property and give
// null.
const Property* layerProperty(const Layer& layer, AEGP_LayerStream stream) {
    switch (stream) {
        case AEGP_LayerStream_ANCHORPOINT: return &*layer.anchor;  // set once loaded
        case AEGP_LayerStream_POSITION: return &*layer.position;
        case AEGP_LayerStream_SCALE: return &layer.scale;
        case AEGP_LayerStream_ROTATION: return &layer.rotationZ;
        case AEGP_LayerStream_OPACITY: return &layer.opacity;
        case AEGP_LayerStream_TIME_REMAP: return &layer.timeRemap;
        case AEGP_LayerStream_ORIENTATION: return &layer.orientation;
        case AEGP_LayerStream_ROTATE_X: return &layer.rotationX;
        case AEGP_LayerStream_ROTATE_Y: return &layer.rotationY;
        case AEGP_LayerStream_ZOOM: return &layer.zoom;
        case AEGP_LayerStream_INTENSITY: return &layer.light.intensity;
        case AEGP_LayerStream_COLOR: return &layer.light.color;
        case AEGP_LayerStream_CONE_ANGLE: return &layer.light.coneAngle;
        case AEGP_LayerStream_CONE_FEATHER: return &layer.light.coneFeather;
        case AEGP_LayerStream_SHADOW_DARKNESS: return &layer.light.shadowDarkness;
        case AEGP_LayerStream_CASTS_SHADOWS: return &layer.light.castsShadows;
        case AEGP_LayerStream_LIGHT_FALLOFF_TYPE: return &layer.light.falloffType;
        case AEGP_LayerStream_LIGHT_FALLOFF_DISTANCE: return &layer.light.falloffDistance;
        default: return nullptr;
    }
}

// Control kinds not listed, such as ones carrying no value, map to NO_DATA.
AEGP_StreamType typeOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::OneD: return AEGP_StreamType_OneD;
        case ControlKind::TwoD: return AEGP_StreamType_TwoD;
        case ControlKind::TwoDSpatial: return AEGP_StreamType_TwoD_SPATIAL;
        case ControlKind::ThreeD: return AEGP_StreamType_ThreeD;
        case ControlKind::ThreeDSpatial: return AEGP_StreamType_ThreeD_SPATIAL;
        case ControlKind::Color: return AEGP_StreamType_COLOR;
        case ControlKind::LayerRef: return AEGP_StreamType_LAYER_ID;
        default: return AEGP_StreamType_NO_DATA;
    }
}

// All 2D and 3D types fill three_d, so 2D values carry a third component. Colour moves v[3] to the
// front, so v = (1, 0.5, 0, 0.8) is stored as {0.8, 1, 0.5, 0}. Other types leave value as it is.
void store(AEGP_StreamType type, const Vec4& v, AEGP_StreamVal2& value) {
    switch (type) {
        case AEGP_StreamType_OneD: value.one_d = v[0]; break;
        case AEGP_StreamType_TwoD:
        case AEGP_StreamType_TwoD_SPATIAL:
        case AEGP_StreamType_ThreeD:
        case AEGP_StreamType_ThreeD_SPATIAL: value.three_d = {v[0], v[1], v[2]}; break;
        case AEGP_StreamType_COLOR: value.color = {v[3], v[0], v[1], v[2]}; break;
        default: break;
    }
}

}  // namespace

// Produces a debug label in one of three forms: a layer stream's English name, a whole effect, or
// a parameter. An example of the last is "parameter 2 of Glow of layer 5".
std::string StreamRecord::label() const {
    if (effect == nullptr) return name(true) + " of layer " + std::to_string(layer->id);
    if (param < 0) return "effect " + effect->name + " of layer " + std::to_string(layer->id);
    return "parameter " + std::to_string(param) + " of " + effect->name + " of layer " +
           std::to_string(layer->id);
}

// Layer streams must be listed in kLayerStreams, because the lookup result is dereferenced. The
// english flag affects only whole-effect names, and an empty English name falls back to the
// effect's own name.
std::string StreamRecord::name(bool english) const {
    if (effect == nullptr) return infoOf(layerStream)->name;
    if (param < 0) return english && !effect->englishName.empty() ? effect->englishName : effect->name;
    return effect->params[param].name;
}

// Unlisted streams are absent. Time remap exists only when it is switched on, zoom only on
// cameras, and the light streams only on lights.
bool layerHasStream(const Layer& layer, AEGP_LayerStream stream) {
    if (infoOf(stream) == nullptr) return false;
    switch (stream) {
        case AEGP_LayerStream_TIME_REMAP: return layer.timeRemapping;
        case AEGP_LayerStream_ZOOM: return layer.type == LayerType::Camera;
        case AEGP_LayerStream_INTENSITY:
        case AEGP_LayerStream_COLOR:
        case AEGP_LayerStream_CONE_ANGLE:
        case AEGP_LayerStream_CONE_FEATHER:
        case AEGP_LayerStream_SHADOW_DARKNESS:
        case AEGP_LayerStream_CASTS_SHADOWS:
        case AEGP_LayerStream_LIGHT_FALLOFF_TYPE:
        case AEGP_LayerStream_LIGHT_FALLOFF_DISTANCE: return layer.type == LayerType::Light;
        default: return true;
    }
}

// A whole effect has no data. On a 2D layer, 3D spatial streams become 2D spatial and scale
// becomes TwoD, while orientation keeps its 3D type.
AEGP_StreamType streamTypeOf(const StreamRecord& stream) {
    if (stream.effect != nullptr) {
        return stream.param < 0 ? AEGP_StreamType_NO_DATA : typeOf(stream.effect->params[stream.param].kind);
    }
    const AEGP_StreamType type = infoOf(stream.layerStream)->type;
    if (!stream.layer->threeD) {
        if (type == AEGP_StreamType_ThreeD_SPATIAL) return AEGP_StreamType_TwoD_SPATIAL;
        if (stream.layerStream == AEGP_LayerStream_SCALE) return AEGP_StreamType_TwoD;
    }
    return type;
}

// Marker, no-data and layer-ID streams have no Property, so callers get null and must check for
// it.
const Property* propertyOf(const StreamRecord& stream) {
    const AEGP_StreamType type = streamTypeOf(stream);
    if (type == AEGP_StreamType_NO_DATA || type == AEGP_StreamType_MARKER ||
        type == AEGP_StreamType_LAYER_ID) {
        return nullptr;
    }
    return stream.effect != nullptr ? &stream.effect->params[stream.param].value
                                    : layerProperty(*stream.layer, stream.layerStream);
}

// value is zeroed first, so the false cases (no data or marker) return an empty value.
bool streamValueAt(const StreamRecord& stream, double t, AEGP_StreamVal2& value) {
    const AEGP_StreamType type = streamTypeOf(stream);
    value = {};
    if (type == AEGP_StreamType_NO_DATA || type == AEGP_StreamType_MARKER) return false;
    if (type == AEGP_StreamType_LAYER_ID) {
        // A layer-ID parameter is not animated; its stored layerId is copied as it is.
        value.layer_id = stream.effect->params[stream.param].layerId;
    } else {
        store(type, propertyOf(stream)->at(t), value);
    }
    return true;
}

// The label is built before record is moved into the shared pointer, because the moved-from record
// would no longer be usable.
AEGP_EffectRefH newEffectRef(EffectRecord record) {
    const std::string label = record.effect().name + " of layer " + std::to_string(record.layer->id);
    return static_cast<AEGP_EffectRefH>(currentHost().handles.add(
        HandleKind::Effect, HandleTable::Owner::Module, std::make_shared<EffectRecord>(std::move(record)), label));
}

// record.label() is taken before the move for the same reason; the new handle is Module-owned.
AEGP_StreamRefH newStream(StreamRecord record) {
    const std::string label = record.label();
    return static_cast<AEGP_StreamRefH>(currentHost().handles.add(
        HandleKind::Stream, HandleTable::Owner::Module, std::make_shared<StreamRecord>(std::move(record)), label));
}

// The new record keeps only the stream's label, not the stream itself, so it does not refer back
// to the layer or effect.
AEGP_StreamRefH newStreamValue(const StreamRecord& stream) {
    return static_cast<AEGP_StreamRefH>(currentHost().handles.add(
        HandleKind::StreamValue, HandleTable::Owner::Module,
        std::make_shared<StreamValueRecord>(StreamValueRecord{stream.label()}), "value of " + stream.label()));
}

// Looks up a Stream-kind handle, recording any failure in answer.
std::shared_ptr<StreamRecord> streamOf(AEGP_StreamRefH handle, Answer& answer) {
    return answer.handle<StreamRecord>(handle, HandleKind::Stream);
}

}  // namespace sim
