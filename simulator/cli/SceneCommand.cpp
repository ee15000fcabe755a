/*
 * Prints what a render call of a composition would hand the renderer, reading the scene file
 * without starting the module. The file becomes a LoadedProject with its folder alongside. The
 * first composition whose name matches COMP is chosen, or simply the first composition when COMP
 * is absent. Its layer instances are evaluated at the time, and for each the command prints its
 * index, layer and top-level layer as the user sees them, activity, opacity, source bounds, layer
 * time, and world-matrix rows separated by "|". Usage errors return 2; a missing composition
 * throws.
 */
#include "SceneCommand.h"

#include <filesystem>
#include <stdexcept>

#include "CommandTime.h"
#include "simulator/common/TextEncoding.h"
#include "simulator/project/LayerInstances.h"
#include "simulator/project/SceneFile.h"

namespace sim {

namespace {

// A layer as the user sees it: its name, or its source's name in brackets when never renamed.
std::string shown(const LoadedProject& project, const Layer& layer) {
    // An unnamed layer shows its source's name in brackets, or "[layer 7]" for layer 7 with no
    // source.
    if (!layer.name.empty()) return "\"" + layer.name + "\"";
    const Item* source = project.sourceOf(layer);
    return "[" + (source ? source->name : "layer " + std::to_string(layer.id)) + "]";
}

}  // namespace

int sceneCommand(const std::vector<std::wstring>& arguments, std::ostream& out) {
    // SECONDS is parsed only when present and is read before the usage check; without it the
    // default CommandTime is used.
    const std::optional<CommandTime> time = arguments.size() > 2 ? parseCommandTime(arguments[2]) : CommandTime{};
    if (arguments.empty() || arguments.size() > 3 || !time) {
        out << "usage: qfsim scene FILE [COMP [SECONDS]]\n";
        return 2;
    }
    const std::filesystem::path file(arguments[0]);
    const LoadedProject project(readSceneFile(file), file.parent_path());
    const Item* item = nullptr;
    for (const Item& candidate : project.data().items) {
        // Without COMP every item counts as named, so the first composition wins; a given COMP is
        // compared as UTF-8.
        const bool named = arguments.size() < 2 || candidate.name == utf8Of(arguments[1]);
        if (candidate.type == ItemType::Comp && named) {
            item = &candidate;
            break;
        }
    }
    // A missing composition throws instead of returning a status, so the caller must catch it to
    // report the error.
    if (item == nullptr) throw std::runtime_error("the scene has no such composition");
    const double seconds = time->seconds();

    out << "project " << (project.data().path.empty() ? "never saved" : "\"" + project.data().path + "\"") << "\n";
    const std::vector<LayerInstance> instances = layerInstances(project, item->comp);
    out << "composition \"" << item->name << "\" " << item->width << "x" << item->height << ": "
        << instances.size() << " layer contexts at " << seconds << " s\n";
    for (size_t n = 0; n < instances.size(); ++n) {
        const LayerInstance& instance = instances[n];
        const InstanceState state = evaluateInstance(project, instance, seconds);
        const Item* source = project.sourceOf(instance.layer());
        out << "  " << n << " " << shown(project, instance.layer()) << " under "
            << shown(project, instance.topLayer()) << ": " << (state.active ? "active" : "inactive")
            << ", opacity " << state.opacity << ", bounds 0,0," << (source ? source->width : 0) << ","
            << (source ? source->height : 0) << ", layer time " << state.layerSeconds << "\n    world";
        // Each matrix row is printed after a " |" separator, giving the whole matrix on one line.
        for (const auto& row : state.world.m) {
            out << " |";
            for (double value : row) out << " " << value;
        }
        out << "\n";
    }
    return 0;
}

}  // namespace sim
