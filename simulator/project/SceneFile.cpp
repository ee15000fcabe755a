/*
 * Reads a scene, a JSON description of a project, into a Project. readSceneFile loads the bytes
 * and places a relative project path beside the file. readSceneText parses the text with a bound
 * on nesting. readScene turns each item into a composition, solid or footage, then decodes the hex
 * renderer settings. A composition's layers are all read and given ids before parent and
 * layer-control references are resolved, because those may name layers. Malformed values are
 * refused with std::runtime_error, prefixed "scene: " and a path such as items[0]
 * (Main).layers[2].scale.
 */
#include "simulator/project/SceneFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "simulator/project/ScriptRecords.h"

namespace sim {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void refuse(const std::string& where, const std::string& why) {
    // Callers build up where as they descend, so a message points at the offending value.
    throw std::runtime_error("scene: " + where + ": " + why);
}

// A number, or an array of up to four numbers (missing ones are taken from `fill`).
Vec4 vectorOf(const Json& value, const std::string& where, Vec4 fill = {}) {
    if (value.is_number()) {
        // A single number sets only the first component. Example: 5 with fill {0, 0, 0, 1} gives
        // {5, 0, 0, 1}.
        fill[0] = value.get<double>();
        return fill;
    }
    if (value.is_boolean()) {
        // Booleans count as 1 or 0, so switches such as castsShadows may be written as true or
        // false.
        fill[0] = value.get<bool>() ? 1 : 0;
        return fill;
    }
    if (!value.is_array() || value.size() > 4) refuse(where, "expected a number or up to 4 numbers");
    // A shorter array keeps the rest of fill. Example: scale [50, 50] with fill {100, 100, 100, 0}
    // gives {50, 50, 100, 0}.
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) refuse(where, "expected numbers");
        fill[i] = value[i].get<double>();
    }
    return fill;
}

// A constant, or {"keys": [[seconds, value], ...]} in composition time.
Property propertyOf(const Json& value, const std::string& where, Vec4 fill = {}) {
    // Anything that is not an object is a constant and is read as a vector.
    if (!value.is_object()) return Property(vectorOf(value, where, fill));
    if (!value.contains("keys") || !value["keys"].is_array()) refuse(where, "expected \"keys\"");
    Property property;
    for (const Json& key : value["keys"]) {
        if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
            refuse(where, "a key is [seconds, value]");
        }
        // Each key's value is read with the same fill, so a partial key defaults the same way a
        // constant does.
        property.keys.emplace_back(key[0].get<double>(), vectorOf(key[1], where, fill));
    }
    // Keys may be written in any order. The stable sort puts them in the time order Property::at
    // relies on, and keeps equal-time keys in written order.
    std::stable_sort(property.keys.begin(), property.keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // constant takes the first key's value; Property::at does not read it while keys exist.
    if (!property.keys.empty()) property.constant = property.keys.front().second;
    return property;
}

void readProperty(const Json& object, const char* key, Property& into, const std::string& where,
                  Vec4 fill = {}) {
    // When the key is absent, the field keeps its default from Layer or LightSettings.
    if (object.contains(key)) into = propertyOf(object[key], where + "." + key, fill);
}

std::string text(const Json& value, const std::string& where) {
    if (!value.is_string()) refuse(where, "expected a text");
    return value.get<std::string>();
}

std::vector<std::pair<std::string, std::string>> cuePointParamsOf(const Json& marker,
                                                                 const std::string& where) {
    std::vector<std::pair<std::string, std::string>> params;
    // A record becomes one "Quillform" parameter placed before any given params. Non-string values
    // are stored as JSON text, so 3 becomes "3".
    if (marker.contains("record")) {
        RecordFields fields;
        for (const auto& [key, value] : marker["record"].items()) {
            fields.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        }
        params.emplace_back("Quillform", encodeRecord(fields));
    }
    if (marker.contains("params")) {
        const Json& given = marker["params"];
        // An object keeps its written key order because the JSON is ordered. The array form of
        // [key, value] pairs also allows keys to repeat.
        if (given.is_object()) {
            for (const auto& [key, value] : given.items()) params.emplace_back(key, text(value, where));
        } else {
            for (const Json& pair : given) {
                if (!pair.is_array() || pair.size() != 2) refuse(where, "a parameter is [key, value]");
                params.emplace_back(text(pair[0], where), text(pair[1], where));
            }
        }
    }
    return params;
}

// The value keys of an effect and the control each makes, as the companion script adds
// them: one parameter after the input.
struct ControlForm {
    const char* key;
    ControlKind kind;
    const char* englishName;
    Vec4 fill;
};
// Color fills alpha with 1, so [1, 0, 0] reads as opaque red.
constexpr ControlForm kControlForms[] = {
    {"value", ControlKind::OneD, "Slider Control", {}},
    {"color", ControlKind::Color, "Color Control", {0, 0, 0, 1}},
    {"point3d", ControlKind::ThreeDSpatial, "3D Point Control", {}},
    {"vector3d", ControlKind::ThreeD, "3D Vector Control", {}},
    {"point2d", ControlKind::TwoDSpatial, "Point Control", {}},
    {"vector2d", ControlKind::TwoD, "Vector Control", {}},
    {"layer", ControlKind::LayerRef, "Layer Control", {}},
    {"noData", ControlKind::NoData, "Group", {}},
};

Effect effectOf(const Json& json, const std::string& where) {
    Effect effect;
    // An effect with a matchName is one of the module's. Only its values are read, each taken from
    // its first component.
    if (json.contains("matchName")) {
        effect.matchName = text(json["matchName"], where + ".matchName");
        const Json values = json.value("values", Json::object());
        for (const auto& [name, value] : values.items()) {
            effect.values.emplace_back(name, vectorOf(value, where + ".values." + name)[0]);
        }
        return effect;
    }
    // A missing name reads as an empty text.
    effect.name = text(json.value("name", Json("")), where + ".name");
    effect.params.push_back({"Input", ControlKind::NoData, {}, 0});
    // Forms are tried in table order, so an effect holding both "value" and "color" becomes a
    // slider.
    for (const ControlForm& form : kControlForms) {
        if (!json.contains(form.key)) continue;
        effect.englishName = form.englishName;
        EffectParam param{effect.name, form.kind, {}, 0};
        // Layer and group controls hold no value here; compOf fills in a layer reference once ids
        // exist.
        if (form.kind != ControlKind::LayerRef && form.kind != ControlKind::NoData) {
            param.value = propertyOf(json[form.key], where + "." + form.key, form.fill);
        }
        effect.params.push_back(param);
        return effect;
    }
    // Any other effect: its input and as many one-D parameters as "params" says.
    effect.englishName = effect.name;
    // Without "params", the effect has only its input.
    const int count = json.value("params", 0);
    for (int i = 1; i <= count; ++i) {
        effect.params.push_back({"Parameter " + std::to_string(i), ControlKind::OneD, {}, 0});
    }
    return effect;
}

LightSettings lightOf(const Json& json, const std::string& where) {
    static const std::map<std::string, LightType> types{
        {"parallel", LightType::Parallel}, {"spot", LightType::Spot}, {"point", LightType::Point},
        {"ambient", LightType::Ambient}, {"environment", LightType::Environment}};
    static const std::map<std::string, double> falloffs{
        {"none", 1}, {"smooth", 2}, {"inverseSquare", 3}};
    LightSettings light;
    if (json.contains("type")) {
        auto it = types.find(text(json["type"], where + ".type"));
        if (it == types.end()) refuse(where + ".type", "no such light type");
        light.type = it->second;
    }
    readProperty(json, "color", light.color, where, {1, 1, 1, 1});
    readProperty(json, "intensity", light.intensity, where);
    readProperty(json, "coneAngle", light.coneAngle, where);
    readProperty(json, "coneFeather", light.coneFeather, where);
    if (json.contains("falloff")) {
        // A falloff name becomes a constant of its number. Anything else is read as a property, so
        // a keyed falloff must be written in numbers.
        if (json["falloff"].is_string()) {
            auto it = falloffs.find(json["falloff"].get<std::string>());
            if (it == falloffs.end()) refuse(where + ".falloff", "none, smooth or inverseSquare");
            light.falloffType = Property({it->second});
        } else {
            readProperty(json, "falloff", light.falloffType, where);
        }
    }
    readProperty(json, "falloffDistance", light.falloffDistance, where);
    readProperty(json, "castsShadows", light.castsShadows, where);
    readProperty(json, "shadowDarkness", light.shadowDarkness, where);
    return light;
}

Layer layerOf(const Json& json, const std::string& where) {
    static const std::map<std::string, LayerType> types{
        {"av", LayerType::AV}, {"light", LayerType::Light}, {"camera", LayerType::Camera},
        {"text", LayerType::Text}};
    Layer layer;
    // An id of 0 means unassigned; compOf numbers such layers after all of them are read.
    layer.id = json.value("id", 0u);
    if (json.contains("name")) layer.name = text(json["name"], where + ".name");
    if (json.contains("type")) {
        auto it = types.find(text(json["type"], where + ".type"));
        if (it == types.end()) refuse(where + ".type", "av, light, camera or text");
        layer.type = it->second;
    }
    if (json.contains("source")) layer.source = text(json["source"], where + ".source");
    layer.enabled = json.value("enabled", true);
    layer.null = json.value("null", false);
    layer.guide = json.value("guide", false);
    layer.threeD = json.value("threeD", false);
    layer.collapse = json.value("collapse", false);
    layer.inPoint = json.value("in", layer.inPoint);
    layer.outPoint = json.value("out", layer.outPoint);
    layer.startTime = json.value("start", 0.0);
    // Stretch is written in percent, so 200 is stored as 2.
    layer.stretch = json.value("stretch", 100.0) / 100.0;
    if (layer.stretch == 0) refuse(where + ".stretch", "must not be 0");
    // When absent, anchor and position stay unset, so the host's default placement applies.
    if (json.contains("anchor")) layer.anchor = propertyOf(json["anchor"], where + ".anchor");
    if (json.contains("position")) layer.position = propertyOf(json["position"], where + ".position");
    // The fill keeps any unwritten scale axis at 100 percent.
    readProperty(json, "scale", layer.scale, where, {100, 100, 100, 0});
    readProperty(json, "orientation", layer.orientation, where);
    readProperty(json, "opacity", layer.opacity, where);
    readProperty(json, "zoom", layer.zoom, where);
    if (json.contains("rotation")) {
        // A number turns about z; [x, y, z] turns about each axis.
        const Json& rotation = json["rotation"];
        if (rotation.is_array()) {
            // The array form gives three constants; keyframes are possible only through the
            // single-number z form.
            const Vec4 r = vectorOf(rotation, where + ".rotation");
            layer.rotationX = Property({r[0]});
            layer.rotationY = Property({r[1]});
            layer.rotationZ = Property({r[2]});
        } else {
            layer.rotationZ = propertyOf(rotation, where + ".rotation");
        }
    }
    if (json.contains("timeRemap")) {
        layer.timeRemapping = true;
        layer.timeRemap = propertyOf(json["timeRemap"], where + ".timeRemap");
    }
    if (json.contains("light")) layer.light = lightOf(json["light"], where + ".light");
    for (const Json& marker : json.value("markers", Json::array())) {
        // A marker without "time" sits at 0.
        layer.markers.push_back({marker.value("time", 0.0), cuePointParamsOf(marker, where + ".markers")});
    }
    int index = 0;
    for (const Json& effect : json.value("effects", Json::array())) {
        layer.effects.push_back(effectOf(effect, where + ".effects[" + std::to_string(index++) + "]"));
    }
    return layer;
}

// A reference to a layer of the same composition: its id (a number) or its name.
uint32_t layerIdOf(const Json& reference, const Composition& comp, const std::string& where) {
    // A number is used as the id as it stands. A negative number is not unsigned, so it falls
    // through to the name path and is refused as not a text.
    if (reference.is_number_unsigned()) return reference.get<uint32_t>();
    const std::string name = text(reference, where);
    // 0 can mean "not found yet" because assignLayerIds has already made every id nonzero.
    uint32_t found = 0;
    for (const Layer& layer : comp.layers) {
        if (layer.name != name) continue;
        if (found != 0) refuse(where, "two layers are named " + name);
        found = layer.id;
    }
    if (found == 0) refuse(where, "no layer named " + name);
    return found;
}

Composition compOf(const Json& json, const std::string& where) {
    Composition comp;
    comp.cameraDistance = json.value("cameraDistance", 0.0);
    comp.frameRate = json.value("frameRate", 30.0);
    const Json layers = json.value("layers", Json::array());
    for (size_t i = 0; i < layers.size(); ++i) {
        comp.layers.push_back(layerOf(layers[i], where + ".layers[" + std::to_string(i) + "]"));
    }
    // Must run before the loop below, because references by name resolve to these ids.
    assignLayerIds(comp);
    // References by name need every layer's id first.
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string at = where + ".layers[" + std::to_string(i) + "]";
        if (layers[i].contains("parent")) {
            comp.layers[i].parent = layerIdOf(layers[i]["parent"], comp, at + ".parent");
        }
        const Json effects = layers[i].value("effects", Json::array());
        for (size_t e = 0; e < effects.size(); ++e) {
            if (effects[e].contains("layer") && !effects[e]["layer"].is_null()) {
                const std::string layerAt = at + ".effects[" + std::to_string(e) + "].layer";
                // effects[e] lines up with comp.layers[i].effects[e] because layerOf pushes one
                // Effect per JSON entry, in order.
                std::vector<EffectParam>& params = comp.layers[i].effects[e].params;
                // The reference is stored in parameter 1, so only an effect read from the "layer"
                // form qualifies; an effect with a matchName has no params and is refused.
                if (params.size() < 2 || params[1].kind != ControlKind::LayerRef) {
                    refuse(layerAt, "only a layer control names a layer");
                }
                params[1].layerId = layerIdOf(effects[e]["layer"], comp, layerAt);
            }
        }
    }
    return comp;
}

std::vector<uint8_t> bytesOfHex(const std::string& hex, const std::string& where) {
    // Two hex digits per byte. Example: "0aff" gives {10, 255}.
    if (hex.size() % 2 != 0) refuse(where, "an even number of hex digits");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

Item itemOf(const Json& json, const std::string& where) {
    Item item;
    // Kinds are tried as comp, solid, footage, so an object carrying several keys takes the first
    // that matches.
    if (json.contains("comp")) {
        item.type = ItemType::Comp;
        item.name = text(json["comp"], where + ".comp");
        item.comp = compOf(json, where + " (" + item.name + ")");
    } else if (json.contains("solid")) {
        item.type = ItemType::Solid;
        item.name = text(json["solid"], where + ".solid");
        // A solid defaults to opaque black, and a colour written without alpha keeps alpha 1.
        item.color = vectorOf(json.value("color", Json::array({0, 0, 0, 1})), where + ".color", {0, 0, 0, 1});
    } else if (json.contains("footage")) {
        item.type = ItemType::Footage;
        item.name = text(json["footage"], where + ".footage");
        // The file defaults to the item's own name.
        item.file = text(json.value("file", Json(item.name)), where + ".file");
    } else {
        refuse(where, "an item is a \"comp\", a \"solid\" or a \"footage\"");
    }
    item.width = json.value("width", 0);
    item.height = json.value("height", 0);
    if (json.contains("pixelAspect")) {
        // A single number sets the numerator and leaves the denominator at 1. Values are truncated
        // to integers.
        const Vec4 aspect = vectorOf(json["pixelAspect"], where + ".pixelAspect", {1, 1});
        item.pixelAspect = {static_cast<int>(aspect[0]), static_cast<int>(aspect[1])};
    }
    return item;
}

}  // namespace

// Layers without an id get the next ids above the largest given one, in layer order. Example: ids
// 0, 4, 0 become 5, 4, 6.
void assignLayerIds(Composition& comp) {
    uint32_t next = 1;
    for (const Layer& layer : comp.layers) next = std::max(next, layer.id + 1);
    for (Layer& layer : comp.layers) {
        if (layer.id == 0) layer.id = next++;
    }
}

Project readScene(const nlohmann::ordered_json& scene) {
    Project project;
    // A missing "project" leaves the path empty: a project never saved.
    project.path = scene.value("project", "");
    const Json items = scene.value("items", Json::array());
    for (size_t i = 0; i < items.size(); ++i) {
        project.items.push_back(itemOf(items[i], "items[" + std::to_string(i) + "]"));
    }
    const Json settings = scene.value("rendererSettings", Json::object());
    for (const auto& [comp, hex] : settings.items()) {
        project.rendererSettings[comp] = bytesOfHex(text(hex, "rendererSettings"), "rendererSettings." + comp);
    }
    return project;
}

Project readSceneText(const std::string& text) {
    // Reading a scene copies and walks its values recursively, so nesting without bound would
    // overflow the stack: the parser refuses it as soon as it goes past the bound.
    const auto boundedNesting = [](int enclosing, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start;
        // Returning true keeps every value; the callback only rejects depth.
        if (opens && enclosing >= kMaxSceneNesting) {
            throw std::runtime_error("scene: arrays and objects nested more than " +
                                     std::to_string(kMaxSceneNesting) + " levels deep");
        }
        return true;
    };
    nlohmann::ordered_json scene;
    try {
        // The callback's std::runtime_error is not a JSON exception, so it passes the catch below
        // unchanged.
        scene = nlohmann::ordered_json::parse(text, boundedNesting);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("scene: ") + e.what());
    }
    try {
        // Mistyped fields make get and value throw JSON type errors. Example: "id": "x" throws
        // here and gets the same "scene: " prefix.
        return readScene(scene);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("scene: ") + e.what());
    }
}

Project readSceneFile(const std::filesystem::path& file) {
    // Binary mode reads the bytes unchanged; any decoding is left to the parser.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("scene: cannot open " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    Project project = readSceneText(text.str());
    // A project named without a drive or root is saved beside the scene file.
    const std::filesystem::path saved(std::u8string(project.path.begin(), project.path.end()));
    if (!project.path.empty() && !saved.has_root_path()) {
        // Example: "out.aep" named in scenes/a.json becomes the absolute path of scenes/out.aep.
        const std::u8string absolute = std::filesystem::absolute(file.parent_path() / saved).u8string();
        project.path.assign(absolute.begin(), absolute.end());
    }
    return project;
}

}  // namespace sim
