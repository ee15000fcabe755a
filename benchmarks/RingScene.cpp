/*
 * Grows a ring scene into a grid of clones. The scene is copied, its project and footage files are
 * put under the asset folder, and the first comp holding clone layers is rebuilt. Clones are
 * layers with a marker whose record has role "clone", and the generator is the layer the first
 * clone names as parent. The generator's count, capacity, layout, grid and spacing controls are
 * set, and that comp's clones are replaced by `clones` copies of the first one. Only that first
 * comp changes; a ring without clones, or without their parent, throws.
 */
#include "RingScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace qfbench {

namespace {

using Json = nlohmann::ordered_json;

// Each clone turns a little further than the one before, as the ring's do.
constexpr double turnPerClone = 7;
// The layout popup's 2-D grid.
constexpr int gridLayout = 3;

std::string inFolder(const std::string& folder, const std::string& name) {
    // An empty folder leaves the name as it is; otherwise "assets" and "ring.aep" give
    // "assets/ring.aep".
    return folder.empty() ? name : folder + "/" + name;
}

bool isClone(const Json& layer) {
    for (const Json& marker : layer.value("markers", Json::array())) {
        if (marker.value("record", Json::object()).value("role", "") == "clone") return true;
    }
    return false;
}

// Sets the effect named `name` on `layer` to `value` under `key`, adding it when missing.
void setControl(Json& layer, const std::string& name, const char* key, const Json& value) {
    Json& effects = layer["effects"];
    for (Json& effect : effects) {
        if (effect.value("name", "") == name) {
            // The whole effect is replaced, so any other keys it held are dropped, and only the
            // first effect of that name changes.
            effect = Json{{"name", name}, {key, value}};
            return;
        }
    }
    effects.push_back(Json{{"name", name}, {key, value}});
}

Json& layerNamed(Json& comp, const std::string& name) {
    for (Json& layer : comp["layers"]) {
        if (layer.value("name", "") == name) return layer;
    }
    throw std::invalid_argument("the ring's clones have no parent layer \"" + name + "\"");
}

}  // namespace

Json ringGrownTo(const Json& ring, int clones, const std::string& assetFolder) {
    Json scene = ring;
    scene["project"] = inFolder(assetFolder, scene.value("project", "ring.aep"));
    for (Json& item : scene["items"]) {
        // A footage item with no "file" takes its footage name as the file.
        if (item.contains("footage")) item["file"] = inFolder(assetFolder, item.value("file", item["footage"].get<std::string>()));
    }
    for (Json& item : scene["items"]) {
        if (!item.contains("comp")) continue;
        Json& layers = item["layers"];
        const auto first = std::find_if(layers.begin(), layers.end(), isClone);
        if (first == layers.end()) continue;
        const Json model = *first;
        // Counted before the layers are replaced, so this is the ring's own clone count.
        const int ringClones = static_cast<int>(std::count_if(layers.begin(), layers.end(), isClone));
        Json& generator = layerNamed(item, model.value("parent", ""));

        // The ring's clones stand a chord apart on a circle of the generator's radius; the grid
        // fills the circle's square with clones as far apart as they are large.
        double radius = 300;
        for (const Json& effect : generator.value("effects", Json::array())) {
            if (effect.value("name", "") == "QF Radius") radius = effect.value("value", radius);
        }
        // With radius 300 and 6 clones, the chord is 2 × 300 × sin(π/6) = 300. The max with 2
        // keeps a single clone from giving sin(π) = 0.
        const double chord = 2 * radius * std::sin(std::numbers::pi / std::max(ringClones, 2));
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(clones))));
        const int rows = (clones + columns - 1) / columns;
        // For 10 clones, columns = 4 and rows = 3. With radius 300 that gives spacing 600 / 3 =
        // 200 and scale min(100, 100 × 200 / 300) ≈ 66.7.
        const double spacing = 2 * radius / std::max(columns - 1, 1);
        const double scale = std::min(100.0, 100.0 * spacing / chord);

        setControl(generator, "QF Count", "value", clones);
        setControl(generator, "QF Capacity", "value", clones);
        setControl(generator, "QF Layout", "value", gridLayout);
        setControl(generator, "QF Grid", "point3d", Json::array({columns, rows, 1}));
        setControl(generator, "QF Spacing", "point3d", Json::array({spacing, spacing, 0}));

        Json grown = Json::array();
        for (const Json& layer : layers) {
            if (!isClone(layer)) grown.push_back(layer);
        }
        // Every layer ahead of the first clone is kept, so the same offset puts the grid where
        // that clone stood.
        const auto at = grown.begin() + (first - layers.begin());
        Json grid = Json::array();
        for (int i = 0; i < clones; ++i) {
            Json clone = model;
            clone["name"] = "Clone " + std::to_string(i + 1);
            // Columns are centred on zero: 4 columns give offsets of −1.5 to 1.5 spacings.
            clone["position"] = Json::array({spacing * (i % columns - (columns - 1) / 2.0),
                                             spacing * (i / columns - (rows - 1) / 2.0), 0});
            clone["scale"] = Json::array({scale, scale, scale});
            // Each clone keeps the model's Y turn plus 7° per index, wrapped below 360.
            clone["rotation"] = Json::array({0, std::fmod(model["rotation"][1].get<double>() + turnPerClone * i, 360), 0});
            for (Json& marker : clone["markers"]) {
                if (marker.contains("record")) marker["record"]["slot"] = std::to_string(i);
            }
            grid.push_back(std::move(clone));
        }
        grown.insert(at, grid.begin(), grid.end());
        layers = std::move(grown);
        return scene;
    }
    throw std::invalid_argument("the ring has no clone layers");
}

}  // namespace qfbench
