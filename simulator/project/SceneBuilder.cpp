/*
 * Implements the test builders as thin writers into one Project. SceneBuilder appends items,
 * CompBuilder appends layers to a composition item, and LayerBuilder sets fields on a single layer
 * and returns itself so that calls chain. The builders hold the project's address and indices
 * rather than references, so each setter finds its layer again through get(), and a builder stays
 * usable after later additions reallocate the vectors. The control helpers build effects in one
 * shape: an input parameter of no data, then a single parameter that carries the effect's name and
 * value.
 */
#include "simulator/project/SceneBuilder.h"

#include <algorithm>

namespace sim {

namespace {

Effect controlEffect(const std::string& name, const char* englishName, ControlKind kind,
                     Property value, uint32_t layerId = 0) {
    // The input comes first as parameter 0, so the value always lands at parameter 1. SceneFile's
    // layer references look for a layer control at that same index.
    Effect effect{name, englishName, {{"Input", ControlKind::NoData, {}, 0}}};
    effect.params.push_back({name, kind, std::move(value), layerId});
    return effect;
}

}  // namespace

LayerBuilder& LayerBuilder::source(const std::string& item) {
    get().source = item;
    return *this;
}

// Also sets threeD, so a light made here already carries the 3D switch that the host gives lights.
LayerBuilder& LayerBuilder::light(LightType type) {
    get().type = LayerType::Light;
    get().light.type = type;
    get().threeD = true;
    return *this;
}

// As with light(), the layer is made 3D here as well as given its type.
LayerBuilder& LayerBuilder::camera() {
    get().type = LayerType::Camera;
    get().threeD = true;
    return *this;
}

LayerBuilder& LayerBuilder::text() {
    get().type = LayerType::Text;
    return *this;
}

LayerBuilder& LayerBuilder::null() {
    get().null = true;
    return *this;
}

LayerBuilder& LayerBuilder::guide() {
    get().guide = true;
    return *this;
}

LayerBuilder& LayerBuilder::threeD() {
    get().threeD = true;
    return *this;
}

LayerBuilder& LayerBuilder::collapse() {
    get().collapse = true;
    return *this;
}

LayerBuilder& LayerBuilder::disabled() {
    get().enabled = false;
    return *this;
}

LayerBuilder& LayerBuilder::span(double inPoint, double outPoint) {
    get().inPoint = inPoint;
    get().outPoint = outPoint;
    return *this;
}

LayerBuilder& LayerBuilder::start(double seconds) {
    get().startTime = seconds;
    return *this;
}

LayerBuilder& LayerBuilder::stretch(double factor) {
    get().stretch = factor;
    return *this;
}

// Stores the parent's id, not its index. Ids are unique only within one composition, so the parent
// must come from the same composition.
LayerBuilder& LayerBuilder::parent(const LayerBuilder& parent) {
    get().parent = parent.id();
    return *this;
}

LayerBuilder& LayerBuilder::anchor(Property value) {
    get().anchor = std::move(value);
    return *this;
}

LayerBuilder& LayerBuilder::position(Property value) {
    get().position = std::move(value);
    return *this;
}

LayerBuilder& LayerBuilder::scale(Property value) {
    get().scale = std::move(value);
    return *this;
}

LayerBuilder& LayerBuilder::orientation(Property value) {
    get().orientation = std::move(value);
    return *this;
}

// Each axis becomes a constant, replacing any keyframes set earlier for it.
LayerBuilder& LayerBuilder::rotation(double x, double y, double z) {
    get().rotationX = Property({x});
    get().rotationY = Property({y});
    get().rotationZ = Property({z});
    return *this;
}

LayerBuilder& LayerBuilder::rotationZ(Property degrees) {
    get().rotationZ = std::move(degrees);
    return *this;
}

LayerBuilder& LayerBuilder::opacity(Property percent) {
    get().opacity = std::move(percent);
    return *this;
}

// Sets the switch together with the value, so a remap set through the builder always has time
// remapping on.
LayerBuilder& LayerBuilder::timeRemap(Property seconds) {
    get().timeRemapping = true;
    get().timeRemap = std::move(seconds);
    return *this;
}

LayerBuilder& LayerBuilder::zoom(Property pixels) {
    get().zoom = std::move(pixels);
    return *this;
}

LayerBuilder& LayerBuilder::marker(double time,
                                   std::vector<std::pair<std::string, std::string>> params) {
    auto& markers = get().markers;
    markers.push_back({time, std::move(params)});
    // The stable sort keeps markers in time order, and markers at equal times keep the order in
    // which they were added.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker& a, const Marker& b) { return a.time < b.time; });
    return *this;
}

LayerBuilder& LayerBuilder::record(const RecordFields& fields, double time) {
    // Wraps the encoded fields under the key "Quillform", in the same form SceneFile makes from a
    // "record" object.
    return marker(time, {{"Quillform", encodeRecord(fields)}});
}

LayerBuilder& LayerBuilder::control(const std::string& name, Property value) {
    return effect(controlEffect(name, "Slider Control", ControlKind::OneD, std::move(value)));
}

LayerBuilder& LayerBuilder::colorControl(const std::string& name, Property rgba) {
    return effect(controlEffect(name, "Color Control", ControlKind::Color, std::move(rgba)));
}

LayerBuilder& LayerBuilder::pointControl(const std::string& name, Property xyz) {
    return effect(controlEffect(name, "3D Point Control", ControlKind::ThreeDSpatial, std::move(xyz)));
}

LayerBuilder& LayerBuilder::point2dControl(const std::string& name, Property xy) {
    return effect(controlEffect(name, "Point Control", ControlKind::TwoDSpatial, std::move(xy)));
}

LayerBuilder& LayerBuilder::layerControl(const std::string& name, uint32_t layerId) {
    return effect(controlEffect(name, "Layer Control", ControlKind::LayerRef, {}, layerId));
}

// Leaves name, englishName and params empty; per Effect's comment, the host fills these from the
// module's description when the project opens.
LayerBuilder& LayerBuilder::moduleEffect(const std::string& matchName,
                                         std::vector<std::pair<std::string, double>> values) {
    Effect effect;
    effect.matchName = matchName;
    effect.values = std::move(values);
    return this->effect(std::move(effect));
}

LayerBuilder& LayerBuilder::effect(Effect effect) {
    get().effects.push_back(std::move(effect));
    return *this;
}

LayerBuilder CompBuilder::layer(const std::string& name) {
    auto& layers = item().comp.layers;
    uint32_t id = 1;
    // The new id is one more than the largest id already present, starting at 1, so ids stay
    // unique and nonzero even beside chosen ones. Example: ids 1 and 5 give 6.
    for (const Layer& layer : layers) id = std::max(id, layer.id + 1);
    Layer layer;
    layer.id = id;
    layer.name = name;
    layers.push_back(std::move(layer));
    // The builder holds the layer's index, so it keeps working after later layers reallocate the
    // vector.
    return LayerBuilder(*project_, item_, layers.size() - 1);
}

CompBuilder& CompBuilder::cameraDistance(double pixels) {
    item().comp.cameraDistance = pixels;
    return *this;
}

CompBuilder& CompBuilder::pixelAspect(int num, int den) {
    item().pixelAspect = {num, den};
    return *this;
}

SceneBuilder& SceneBuilder::projectPath(const std::string& utf8Path) {
    project_.path = utf8Path;
    return *this;
}

CompBuilder SceneBuilder::comp(const std::string& name, int width, int height) {
    Item item;
    item.name = name;
    item.type = ItemType::Comp;
    item.width = width;
    item.height = height;
    project_.items.push_back(std::move(item));
    // The returned builder holds the item's index, so it stays valid when more items are pushed.
    return CompBuilder(project_, project_.items.size() - 1);
}

SceneBuilder& SceneBuilder::solid(const std::string& name, int width, int height, Vec4 rgba) {
    Item item;
    item.name = name;
    item.type = ItemType::Solid;
    item.width = width;
    item.height = height;
    item.color = rgba;
    project_.items.push_back(std::move(item));
    return *this;
}

// Only the name and file are recorded; width and height stay 0.
SceneBuilder& SceneBuilder::footage(const std::string& name, const std::string& utf8File) {
    Item item;
    item.name = name;
    item.type = ItemType::Footage;
    item.file = utf8File;
    project_.items.push_back(std::move(item));
    return *this;
}

SceneBuilder& SceneBuilder::rendererSettings(const std::string& comp, std::vector<uint8_t> bytes) {
    // A second call for the same composition replaces the earlier bytes.
    project_.rendererSettings[comp] = std::move(bytes);
    return *this;
}

}  // namespace sim
