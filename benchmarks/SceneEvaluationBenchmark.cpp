// Scene evaluation against the frame pass it feeds: for 1,000 and 10,000 clones of a carrier
// holding one cube, the module's own code (linked in) indexes the composition, matches every
// layer context the simulated host hands over and builds the parts, inside a real render call;
// then renderScene draws those parts at 1280x720, final quality, under a spot light that casts
// shadows. The clones stand either at the top of the composition (one top-level layer each)
// or all inside one precomposition (one top-level layer for every instance of the cube). Their
// generator applies 8 modifiers of 4 zones each; the colour of every clone is also timed on
// its own, by a fresh evaluator.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/ModuleGlobals.h"
#include "host/ObjectData.h"
#include "render/FramePass.h"
#include "render/LayerParts.h"
#include "render/RenderCallSuites.h"
#include "scene/CandidateSet.h"
#include "scene/CloneColorEvaluator.h"
#include "scene/Hierarchy.h"
#include "simulator/facade/Simulator.h"
#include "simulator/project/SceneBuilder.h"
#include "simulator/project/ScriptScene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int width = 1280, height = 720;
// Evaluation should stay well under a tenth of the frame pass, and cost about as much per
// clone at 10,000 clones as at 1,000.
constexpr double evaluationShareCeiling = 0.1;
constexpr double perCloneGrowthCeiling = 1.5;
constexpr int modifiers = 8, zonesPerModifier = 4;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Clones on a grid facing the camera, each showing the carrier's cube.
sim::Project cloneScene(int clones, bool insidePrecomposition) {
    sim::SceneBuilder scene;
    scene.solid("Face", 20, 20, {1, 1, 1, 1});
    sim::CompBuilder carrier = scene.comp("Carrier", 20, 20);
    carrier.layer("Cube").source("Face").threeD().record(
        {{"v", "1"}, {"role", "object"}, {"mesh", "cube"}, {"sourceId", "cube"}});
    sim::CompBuilder ring = scene.comp(insidePrecomposition ? "Ring" : "Main", width, height);
    ring.layer("Spot").light(sim::LightType::Spot).position({{width / 2.0, height / 2.0, -1500, 0}})
        .lightSettings().castsShadows = {{1}};
    sim::LayerBuilder generator = sim::script::generator(ring, "Generator");
    generator.control("QF Quality", {{2}});
    const int columns = static_cast<int>(std::ceil(std::sqrt(clones * 16.0 / 9.0)));
    const double spacing = static_cast<double>(width) / columns;
    for (int i = 0; i < clones; ++i) {
        const double x = (i % columns + 0.5) * spacing - width / 2.0;
        const double y = (i / columns + 0.5) * spacing - height / 2.0;
        sim::script::clone(ring, generator, "Carrier", i, "cube").position({{x, y, 0, 0}}).scale({{40, 40, 40, 0}});
    }
    sim::script::cloneCount(generator, clones);
    // Modifiers of each kind in turn, each shaped by zones of every shape and blend, spread
    // over the frame.
    std::vector<uint32_t> modifierIds;
    for (int m = 0; m < modifiers; ++m) {
        sim::LayerBuilder modifier = sim::script::modifier(ring, "Modifier " + std::to_string(m + 1));
        modifier.control("QF Effector Type", {{static_cast<double>(m % 3 + 1)}})
            .colorControl("QF Color", {{m % 2 == 0 ? 1.0 : 0.2, 0.5, m % 2 == 0 ? 0.2 : 1.0, 1}})
            .control("QF Color Strength", {{40}});
        std::vector<uint32_t> zoneIds;
        for (int z = 0; z < zonesPerModifier; ++z) {
            sim::LayerBuilder zone = sim::script::zone(ring, "Zone " + std::to_string(m + 1) + "." + std::to_string(z + 1));
            zone.anchor({{0, 0, 0, 0}})
                .position({{(m + 0.5) * width / modifiers, (z + 0.5) * height / zonesPerModifier, 0, 0}})
                .control("QF Field Type", {{static_cast<double>(z + 1)}})
                .pointControl("QF Size", {{600, 400, 600, 0}})
                .control("QF Blend", {{static_cast<double>(z % 3 + 1)}});
            zoneIds.push_back(zone.id());
        }
        sim::script::useZones(modifier, zoneIds);
        modifierIds.push_back(modifier.id());
    }
    sim::script::useModifiers(generator, modifierIds);
    if (insidePrecomposition) scene.comp("Main", width, height).layer("Ring").source("Ring").threeD().collapse();
    return scene.project();
}

struct Timing {
    int hostCalls = 0;        // made while evaluating
    double answeringMs = 0;   // the simulated host's time answering them, uncounted part included
    double uncountedNs = 0;   // of that, per call, outside the host's own timing
    double indexMs = 0;
    double partsMs = 0;
    double framePassMs = 0;
    double colorMs = 0;            // every clone's colour by a fresh evaluator
    double colorAnsweringMs = 0;   // the simulated host's time answering it
    size_t parts = 0;
    int contexts = 0;
};

// The simulated host's time answering since this was made; `uncountedNs` per call is added
// for what each call costs outside the span the host times.
class AnsweringSince {
public:
    AnsweringSince(const sim::AnsweringTime& answering, double uncountedNs)
        : answering_(answering), uncountedNs_(uncountedNs), nanoseconds_(answering.nanoseconds()),
          answers_(answering.answers()) {}
    double answers() const { return static_cast<double>(answering_.answers() - answers_); }
    double ms() const {
        return (static_cast<double>(answering_.nanoseconds() - nanoseconds_) + answers() * uncountedNs_) / 1e6;
    }

private:
    const sim::AnsweringTime& answering_;
    double uncountedNs_;
    int64_t nanoseconds_;
    uint64_t answers_;
};

// Each host call costs a little outside the span the simulated host times (the ends of the
// counter reads, the addition): measured on a cheap call made in a loop, it is taken off
// with the host's time rather than charged to the module.
double uncountedNsPerAnswer(sim::Simulator& simulator, const qf::RenderCallSuites& suites, AEGP_CompH comp) {
    constexpr int calls = 20000;
    A_long count = 0;
    const AnsweringSince answering(simulator.host().answering, 0);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < calls; ++i) suites.layers->AEGP_GetCompNumLayers(comp, &count);
    const double elapsedMs = msSince(start);
    return (elapsedMs - answering.ms()) * 1e6 / answering.answers();
}

// Every clone of the composition at time 0: its layers recorded as clones, and those of the
// collapsed precompositions that are not clones themselves.
void collectClones(const qf::RenderCallSuites& suites, qf::Hierarchy& hierarchy, AEGP_CompH comp,
                   std::vector<qf::LayerTimeRecord>& clones) {
    A_long count = 0;
    suites.layers->AEGP_GetCompNumLayers(comp, &count);
    for (A_long index = 0; index < count; ++index) {
        AEGP_LayerH layer = nullptr;
        suites.layers->AEGP_GetCompLayerByIndex(comp, index, &layer);
        const std::string& role = qf::recordValue(hierarchy.objectData(layer), "role");
        if (role == "clone") {
            clones.push_back({layer, {0, 1}});
            continue;
        }
        AEGP_ItemH item = nullptr;
        suites.layers->AEGP_GetLayerSourceItem(layer, &item);
        AEGP_ItemType type = AEGP_ItemType_NONE;
        if (item != nullptr) suites.items->AEGP_GetItemType(item, &type);
        if (!role.empty() || type != AEGP_ItemType_COMP) continue;
        AEGP_CompH nested = nullptr;
        suites.comps->AEGP_GetCompFromItem(item, &nested);
        collectClones(suites, hierarchy, nested, clones);
    }
}

// One render call of the simulated host, in which the module's code evaluates the scene
// and draws it, each step timed.
Timing timeFrame(sim::Simulator& simulator) {
    Timing timing;
    PR_ArtisanEntryPoints entries{};
    static std::function<A_Err(const PR_InData&, PR_RenderContextH)> onRender;
    entries.render_func = [](const PR_InData* in, PR_GlobalContextH, PR_InstanceContextH, PR_RenderContextH context,
                             PR_GlobalDataH, PR_InstanceDataH, PR_RenderDataH) { return onRender(*in, context); };
    onRender = [&timing, &simulator](const PR_InData& in, PR_RenderContextH call) {
        const qf::RenderCallSuites suites(in.pica_basicP);
        AEGP_CompH comp = nullptr;
        suites.canvas->AEGP_GetCompToRender(call, &comp);
        A_long contexts = 0;
        suites.canvas->AEGP_GetNumLayersToRender(call, &contexts);
        const A_Time time{0, 1};
        qf::RenderFrame frame;
        frame.width = width;
        frame.height = height;
        frame.compWidth = width;
        frame.compHeight = height;
        frame.zoom = width * 25.0f / 18.0f;
        frame.view[12] = -width / 2.0f;
        frame.view[13] = -height / 2.0f;
        frame.view[14] = frame.zoom;
        frame.quality = 2;
        qf::FrameLight spot;
        spot.type = 1;
        spot.position = {width / 2.0f, height / 2.0f, -1500};
        spot.direction = {0, 0, 1};
        spot.intensity = 3;
        spot.castsShadows = 1;
        frame.lights.push_back(spot);

        const double uncountedNs = timing.uncountedNs = uncountedNsPerAnswer(simulator, suites, comp);
        const int callsBefore = simulator.host().faults.hostCallCount();
        const AnsweringSince answering(simulator.host().answering, uncountedNs);
        Clock::time_point start = Clock::now();
        qf::Hierarchy hierarchy(comp, time);
        timing.indexMs = msSince(start);
        start = Clock::now();
        qf::CloneColorEvaluator colors(hierarchy);
        qf::appendLayerParts({suites, call, time, contexts}, hierarchy, colors, frame);
        timing.partsMs = msSince(start);
        timing.hostCalls = simulator.host().faults.hostCallCount() - callsBefore;
        timing.answeringMs = answering.ms();

        std::vector<qf::LayerTimeRecord> clones;
        collectClones(suites, hierarchy, comp, clones);
        const AnsweringSince colorAnswering(simulator.host().answering, uncountedNs);
        start = Clock::now();
        qf::CloneColorEvaluator fresh(hierarchy);
        for (const qf::LayerTimeRecord& clone : clones) fresh.evaluateClone(clone);
        timing.colorMs = msSince(start);
        timing.colorAnsweringMs = colorAnswering.ms();
        start = Clock::now();
        qf::renderScene(frame, false);
        timing.framePassMs = msSince(start);
        timing.parts = frame.objects.size();
        timing.contexts = contexts;
        return A_Err_NONE;
    };
    simulator.renderer().useEntries(entries);
    sim::RenderRequest request;
    request.comp = "Main";
    simulator.render(request);
    return timing;
}

// Matching alone: every instance of one layer under one top-level layer, on a ring, each
// context a little off its instance; milliseconds for all contexts.
double matchAllMs(int instances) {
    const auto layer = reinterpret_cast<AEGP_LayerH>(0x10), top = reinterpret_cast<AEGP_LayerH>(0x20);
    const auto at = [instances](int i, float offset) {
        qf::Matrix4 m;
        const float a = 6.2831853f * i / instances;
        m[12] = 4000 * std::cos(a) + offset;
        m[14] = 4000 * std::sin(a);
        return m;
    };
    qf::CandidateSet set;
    for (int i = 0; i < instances; ++i) set.add({top, layer, at(i, 0), 1, 0, {}});
    const Clock::time_point start = Clock::now();
    for (int i = instances - 1; i >= 0; --i) {
        if (set.match(top, layer, at(i, 0.01f)) == nullptr) std::printf("instance %d found no match\n", i);
    }
    return msSince(start);
}

Timing bestOf(sim::Simulator& simulator, int runs) {
    simulator.host().calls.clear();
    Timing best = timeFrame(simulator);
    for (int run = 1; run < runs; ++run) {
        simulator.host().calls.clear();
        const Timing t = timeFrame(simulator);
        if (t.indexMs + t.partsMs + t.framePassMs < best.indexMs + best.partsMs + best.framePassMs) best = t;
    }
    return best;
}

}  // namespace

int main() {
    sim::Simulator simulator;
    qf::basicSuite = simulator.basicSuite();
    qf::pluginId = sim::kModulePluginId;
    std::printf("Scene evaluation benchmark: %dx%d, final quality, a spot light with shadows, Direct3D 11 GPU\n",
                width, height);
    for (const bool nested : {false, true}) {
        std::printf("\nclones %s\n", nested ? "inside one precomposition" : "at the top of the composition");
        std::printf("%8s %9s %10s %10s %10s %12s %12s %14s %16s %10s\n", "clones", "contexts", "host calls",
                    "index ms", "parts ms", "answering ms", "module's ms", "frame pass ms", "module's/frame",
                    "(at most)");
        double perClone[2] = {0, 0}, colorPerClone[2] = {0, 0};
        double uncountedNs = 0;
        int row = 0;
        for (const int clones : {1000, 10000}) {
            simulator.setProject(cloneScene(clones, nested));
            const Timing t = bestOf(simulator, 3);
            // The module's own share: what the evaluation took less the simulated host's time
            // answering its calls (a host that keeps no journal answers far faster).
            const double modules = t.indexMs + t.partsMs - t.answeringMs;
            uncountedNs = t.uncountedNs;
            perClone[row] = modules / clones;
            colorPerClone[row++] = (t.colorMs - t.colorAnsweringMs) / clones;
            std::printf("%8d %9d %10d %10.2f %10.2f %12.2f %12.2f %14.2f %16.3f %10.2f\n", clones, t.contexts,
                        t.hostCalls, t.indexMs, t.partsMs, t.answeringMs, modules, t.framePassMs,
                        modules / t.framePassMs, evaluationShareCeiling);
            std::printf("%8s colour of every clone, %d modifiers of %d zones: %.2f ms, %.2f ms answering, "
                        "module's %.3f us per clone\n",
                        "", modifiers, zonesPerModifier, t.colorMs, t.colorAnsweringMs, colorPerClone[row - 1] * 1000);
        }
        std::printf("module's evaluation per clone at 10,000 over at 1,000: %.2f (at most %.2f)\n",
                    perClone[1] / perClone[0],
                    perCloneGrowthCeiling);
        std::printf("module's colour per clone at 10,000 over at 1,000: %.2f (at most %.2f)\n",
                    colorPerClone[1] / colorPerClone[0], perCloneGrowthCeiling);
        std::printf("answering includes %.1f ns per call spent outside the simulated host's own timing\n", uncountedNs);
    }
    const double small = matchAllMs(1000), large = matchAllMs(10000);
    std::printf("\nmatching every instance of one layer under one top-level layer: %.2f ms for 1,000, %.2f ms for 10,000\n"
                "per context at 10,000 over at 1,000: %.2f (at most %.2f)\n",
                small, large, (large / 10000) / (small / 1000), perCloneGrowthCeiling);
    simulator.closeProject();
    qf::basicSuite = nullptr;
    return 0;
}
