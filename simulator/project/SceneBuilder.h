#pragma once
// Small builders for tests: a project in a few lines.
//
//     sim::SceneBuilder scene;
//     scene.solid("Red", 200, 100, {1, 0, 0, 1});
//     sim::CompBuilder main = scene.comp("Main", 1920, 1080);
//     main.layer("Card").source("Red").threeD().position({960, 540, 0});
//     simulator.setProject(scene.project());
#include <string>

#include "simulator/project/Project.h"
#include "simulator/project/ScriptRecords.h"

namespace sim {

class SceneBuilder;

// One layer of a composition being built. Stays valid while more layers are added.
class LayerBuilder {
public:
    LayerBuilder(Project& project, size_t item, size_t layer)
        : project_(&project), item_(item), layer_(layer) {}

    Layer& get() const { return project_->items[item_].comp.layers[layer_]; }
    uint32_t id() const { return get().id; }

    LayerBuilder& source(const std::string& item);
    LayerBuilder& light(LightType type);
    LayerBuilder& camera();
    LayerBuilder& text();  // a layer without a source
    LayerBuilder& null();
    LayerBuilder& guide();
    LayerBuilder& threeD();
    LayerBuilder& collapse();
    LayerBuilder& disabled();
    LayerBuilder& span(double inPoint, double outPoint);  // composition seconds
    LayerBuilder& start(double seconds);
    LayerBuilder& stretch(double factor);
    LayerBuilder& parent(const LayerBuilder& parent);
    LayerBuilder& anchor(Property value);
    LayerBuilder& position(Property value);
    LayerBuilder& scale(Property value);  // percent
    LayerBuilder& orientation(Property value);
    LayerBuilder& rotation(double x, double y, double z);
    LayerBuilder& rotationZ(Property degrees);
    LayerBuilder& opacity(Property percent);
    LayerBuilder& timeRemap(Property seconds);
    LayerBuilder& zoom(Property pixels);
    LightSettings& lightSettings() const { return get().light; }

    // A marker with cue-point parameters as they are (keys may repeat).
    LayerBuilder& marker(double time, std::vector<std::pair<std::string, std::string>> params);
    // A marker holding the companion script's record ("Quillform"), written as it writes it.
    LayerBuilder& record(const RecordFields& fields, double time = 0);
    // The companion script's "QF " controls: expression-control effects whose parameter 1
    // holds the value.
    LayerBuilder& control(const std::string& name, Property value);        // one-D
    LayerBuilder& colorControl(const std::string& name, Property rgba);
    LayerBuilder& pointControl(const std::string& name, Property xyz);     // 3D point
    LayerBuilder& point2dControl(const std::string& name, Property xy);
    LayerBuilder& layerControl(const std::string& name, uint32_t layerId);  // 0: none
    LayerBuilder& effect(Effect effect);
    // One of the module's effects, applied when the project opens, with parameter values
    // set by their names.
    LayerBuilder& moduleEffect(const std::string& matchName,
                               std::vector<std::pair<std::string, double>> values = {});

private:
    Project* project_;
    size_t item_;
    size_t layer_;
};

class CompBuilder {
public:
    CompBuilder(Project& project, size_t item) : project_(&project), item_(item) {}

    Item& item() const { return project_->items[item_]; }
    const std::string& name() const { return item().name; }
    // A new layer below the ones made so far (the first is the top layer). An empty name is
    // a layer the user never renamed.
    LayerBuilder layer(const std::string& name = {});
    CompBuilder& cameraDistance(double pixels);
    CompBuilder& pixelAspect(int num, int den);

private:
    Project* project_;
    size_t item_;
};

class SceneBuilder {
public:
    SceneBuilder& projectPath(const std::string& utf8Path);
    CompBuilder comp(const std::string& name, int width, int height);
    SceneBuilder& solid(const std::string& name, int width, int height, Vec4 rgba);
    SceneBuilder& footage(const std::string& name, const std::string& utf8File);
    SceneBuilder& rendererSettings(const std::string& comp, std::vector<uint8_t> bytes);

    const Project& project() const { return project_; }

private:
    Project project_;
};

}  // namespace sim
