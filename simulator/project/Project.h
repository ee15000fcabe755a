#pragma once
// The simulated host's project as plain data: items (compositions, footage, solids),
// compositions with their ordered layers, and each layer's switches, timing, streams,
// markers and effects. A test builds one (SceneBuilder) or loads one from a scene file
// (SceneFile); the host answers the module's calls from it, read-only while frames render.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

using Vec4 = std::array<double, 4>;

// A stream's value over time: constant, or keyframes in composition time (seconds),
// linear between them and held before the first and after the last.
struct Property {
    Vec4 constant{};
    std::vector<std::pair<double, Vec4>> keys;

    Property() = default;
    Property(Vec4 value) : constant(value) {}  // NOLINT: a constant reads as a property
    Vec4 at(double seconds) const;
};

// The kinds of value an effect parameter holds.
enum class ControlKind { NoData, OneD, TwoD, TwoDSpatial, ThreeD, ThreeDSpatial, Color, LayerRef };

struct EffectParam {
    std::string name;
    ControlKind kind = ControlKind::OneD;
    Property value;        // one-D in [0]; points x, y, z; colours red, green, blue, alpha
    uint32_t layerId = 0;  // a layer reference: a layer of the same composition, 0 none
};

struct Effect {
    std::string name;          // as the user sees it, renamed or not ("QF Count")
    std::string englishName;   // the effect's own name ("Slider Control")
    std::vector<EffectParam> params;  // [0] is the input layer
    // One of the loaded module's effects, by its match name: when the project opens, the host
    // names it and gives it the parameters the effect describes, then applies it with these
    // values (by parameter name) set.
    std::string matchName{};
    std::vector<std::pair<std::string, double>> values{};
};

struct Marker {
    double time = 0;
    std::vector<std::pair<std::string, std::string>> cuePointParams;  // UTF-8, in order
};

enum class LayerType { AV, Light, Camera, Text };
enum class LightType { Parallel, Spot, Point, Ambient, Environment };

struct LightSettings {
    LightType type = LightType::Point;
    Property color{{1, 1, 1, 1}};
    Property intensity{{100}};       // percent
    Property coneAngle{{90}};        // degrees
    Property coneFeather{{50}};      // percent
    Property falloffType{{1}};       // 1 none, 2 smooth, 3 inverse square
    Property falloffDistance{{500}};
    Property castsShadows{{0}};
    Property shadowDarkness{{100}};  // percent
};

struct Layer {
    uint32_t id = 0;       // unique in its composition
    std::string name;      // empty: never renamed (the host then answers an empty name)
    LayerType type = LayerType::AV;
    std::string source;    // the source item's name; empty for none
    uint32_t parent = 0;   // a layer id of the same composition
    bool enabled = true;   // the video switch
    bool null = false;
    bool guide = false;
    bool threeD = false;
    bool collapse = false;
    bool timeRemapping = false;
    double inPoint = -1e9;   // composition seconds; by default always in
    double outPoint = 1e9;
    double startTime = 0;    // composition seconds at layer time 0
    double stretch = 1;      // layer seconds last `stretch` composition seconds
    std::optional<Property> anchor;    // unset: the centre of the source, as the host makes it
    std::optional<Property> position;  // unset: the centre of the composition (a camera's
                                       // stands back from it by the zoom)
    Property scale{{100, 100, 100, 0}};  // percent
    Property orientation;    // degrees about x, y, z
    Property rotationX;
    Property rotationY;
    Property rotationZ;
    Property opacity{{100}};  // percent
    Property timeRemap;       // seconds of the source, when time remapping is on
    Property zoom{{1000}};    // a camera's, pixels
    LightSettings light;
    std::vector<Marker> markers;  // in time order
    std::vector<Effect> effects;
};

struct Composition {
    std::vector<Layer> layers;   // index 0 is the top layer
    double cameraDistance = 0;   // the default camera's; 0: width x 25 / 18
    double frameRate = 30;

    // The host's frames a second: the rate rounded to a whole number, at least 1. A frame
    // lasts 1 / this.
    long wholeFrameRate() const { return std::max(1L, std::lround(frameRate)); }
};

enum class ItemType { Comp, Footage, Solid };

struct Item {
    std::string name;  // unique in the project
    ItemType type = ItemType::Comp;
    int width = 0;
    int height = 0;
    std::array<int, 2> pixelAspect{1, 1};
    std::string file;            // footage: a PNG or JPEG file
    Vec4 color{0, 0, 0, 1};      // solid: red, green, blue, alpha
    Composition comp;
};

struct Project {
    std::string path;  // the project file, UTF-8; empty: never saved
    std::vector<Item> items;
    // The renderer's settings as last saved with each composition (by name).
    std::map<std::string, std::vector<uint8_t>> rendererSettings;
};

}  // namespace sim
