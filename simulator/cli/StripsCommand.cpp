/*
 * Builds a small project in memory: a 100x100 "Artwork" composition is the source of the "Sprites"
 * layer in a 1920x1080 "Main" composition. The module's three effects are applied to that layer in
 * the table's order. Each effect instance then draws its control strip at WIDTH by 56 pixels, and
 * the command prints the result code and display list before painting the list into FOLDER. Each
 * failed draw and each hygiene problem found after closing the project adds to a failure count
 * that makes the return non-zero.
 */
#include "StripsCommand.h"

#include <filesystem>
#include <string>

#include "simulator/facade/Simulator.h"
#include "simulator/drawbot/DisplayListPainter.h"
#include "simulator/effects/EffectInstance.h"
#include "simulator/project/SceneBuilder.h"

namespace sim {

namespace {

constexpr short kStripHeight = 56;

// One effect to apply: its match name, the parameter values it is applied with, and the PNG file
// its strip is painted into.
struct Strip {
    const char* matchName;
    std::vector<std::pair<std::string, double>> values;
    const char* file;
};

}  // namespace

int stripsCommand(const std::vector<std::wstring>& arguments, std::ostream& out) {
    if (arguments.empty() || arguments.size() > 2) {
        out << "usage: qfsim strips FOLDER [WIDTH]\n";
        return 2;
    }
    const std::filesystem::path folder(arguments[0]);
    const int width = arguments.size() == 2 ? std::stoi(arguments[1]) : 320;
    if (width <= 0 || width > 4096) {
        out << "the width is 1 to 4096 pixels\n";
        return 2;
    }
    // The folder and any missing parents are created before any PNG is written; an existing folder
    // is fine.
    std::filesystem::create_directories(folder);

    const Strip strips[] = {
        {"Tarnveld.Quillform.Controller", {{"Mode", 1}}, "controller.png"},
        {"Tarnveld.Quillform.Effector", {{"Type", 2}}, "modifier.png"},
        {"Tarnveld.Quillform.Field", {{"Shape", 2}}, "zone.png"},
    };
    Simulator simulator;
    simulator.load();
    SceneBuilder scene;
    scene.comp("Artwork", 100, 100);
    LayerBuilder sprites = scene.comp("Main", 1920, 1080).layer("Sprites").source("Artwork");
    // Effects are added in table order, so the host's effect instances line up with the rows of
    // strips.
    for (const Strip& strip : strips) sprites.moduleEffect(strip.matchName, strip.values);
    simulator.setProject(scene.project());

    int failures = 0;
    for (size_t i = 0; i < std::size(strips); ++i) {
        // The same index i selects the host's effect instance and the table row, so strips[i].file
        // receives that instance's picture.
        EffectInstance& effect = simulator.host().effects.instance(i);
        const EffectInstance::Drawn drawn = effect.drawControl(1, {0, 0, width, kStripHeight});
        out << effect.plugin().properties.name << ": result " << drawn.result.err << "\n";
        for (const std::string& line : describe(drawn.list)) out << "  " << line << "\n";
        const std::filesystem::path file = folder / strips[i].file;
        // The strip is painted and written even when the draw reported an error, so the file shows
        // whatever the list held.
        writePng(paintDisplayList(drawn.list, width, kStripHeight), file);
        out << "  painted into " << file.string() << "\n";
        // The bool adds 1 per failed draw, without stopping the remaining strips.
        failures += drawn.result.err != 0;
    }
    simulator.closeProject();
    for (const std::string& problem : simulator.hygieneProblems()) {
        out << "FAULT: " << problem << "\n";
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace sim
