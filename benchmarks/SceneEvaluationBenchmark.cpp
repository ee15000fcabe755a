// Scene evaluation against the frame pass it feeds, on the demo's ring grown to 1,000 and
// 10,000 clones (each clone's carrier with the demo's artwork, OBJ model and built-in meshes).
// Inside a real render call of the simulated host, the module's code (linked in) reads the
// camera and lights, indexes the composition, matches every layer context and builds the parts;
// then renderScene draws them. Several frames render one after another in one process, the
// module's caches carrying over as in the host, so the first frame and the later ones are
// reported apart. Each run is a fresh process (the program runs itself), so every first frame
// starts with empty caches; the figures are medians over the runs.
//
// The module's own time is the evaluation's time on the render thread less the simulated
// host's time answering the calls it made, both read from the processor's time-stamp counter
// on that thread: the answers lie inside the evaluation, so the difference cannot go negative.
// The few nanoseconds of each call outside the host's own timing count as the module's.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Median.h"
#include "RingScene.h"
#include "host/AEError.h"
#include "host/HostMatrix.h"
#include "host/LayerStreamValue.h"
#include "host/ModuleGlobals.h"
#include "host/ObjectData.h"
#include "render/CompositionLights.h"
#include "render/FramePass.h"
#include "render/LayerParts.h"
#include "render/RenderCallSuites.h"
#include "scene/CandidateSet.h"
#include "scene/CloneColorEvaluator.h"
#include "scene/Hierarchy.h"
#include "simulator/core/AnsweringTime.h"
#include "simulator/facade/Simulator.h"
#include "simulator/project/SceneFile.h"
#include "support/ProgramRun.h"

namespace {

using Clock = std::chrono::steady_clock;

// Later frames: the module's own evaluation at most this share of the frame pass.
constexpr double evaluationShareGoal = 0.05;
// The module's own evaluation per clone at 10,000 clones against at 1,000, later frames.
constexpr double perCloneGrowthGoal = 1.3;
// The second frame's module evaluation against the first's: the models don't change between
// them, so what the first frame read and imported is kept.
constexpr double secondFrameGoal = 0.5;
// Colour per clone and matching per context, at 10,000 against at 1,000.
constexpr double colourGrowthGoal = 1.5, matchingGrowthGoal = 1.5;

constexpr int sizes[] = {1000, 10000};
int runs = 3;          // processes per size; the first argument sets another number
int framesPerRun = 3;  // the second argument sets another number, at least 2
constexpr int matchingRounds = 7;
constexpr DWORD runTimeoutMs = 20 * 60 * 1000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Time on this thread since it was made, split into the simulated host's answering and the
// rest. Both are counter ticks of this thread, turned into milliseconds at the counter's rate
// over the span itself.
class HostShare {
public:
    explicit HostShare(const sim::AnsweringTime& answering)
        : answering_(answering), startTicks_(sim::AnsweringTime::ticks()), startAnswering_(answering.answeredTicks()),
          start_(Clock::now()) {}

    struct Split {
        double ms = 0;
        double answeringMs = 0;
        double moduleMs = 0;  // ms less answeringMs
    };
    Split sofar() const {
        const uint64_t ticks = sim::AnsweringTime::ticks() - startTicks_;
        const uint64_t answered = answering_.answeredTicks() - startAnswering_;
        const double ms = msSince(start_), msPerTick = ticks > 0 ? ms / static_cast<double>(ticks) : 0;
        return {ms, static_cast<double>(answered) * msPerTick, static_cast<double>(ticks - answered) * msPerTick};
    }

private:
    const sim::AnsweringTime& answering_;
    uint64_t startTicks_, startAnswering_;
    Clock::time_point start_;
};

// One frame of one run, as the child process reports it to the parent.
struct FrameFigures {
    int contexts = 0;
    double hostCalls = 0;  // made while evaluating
    double indexMs = 0;    // the camera, the lights and the composition index
    double partsMs = 0;    // matching the layer contexts and building their parts
    double answeringMs = 0;
    double moduleMs = 0;   // index and parts less the host's answering
    double framePassMs = 0;
    double colourMs = 0;   // every clone's colour by a fresh evaluator
    double colourModuleMs = 0;

    static constexpr const char* format = "frame %d %d %lf %lf %lf %lf %lf %lf %lf %lf";
};

// The frame's view and zoom from the composition's active camera, as the render call takes them.
void setCamera(const qf::RenderCallSuites& suites, PR_RenderContextH call, const A_Time& time, qf::RenderFrame& frame) {
    AEGP_LayerH camera = nullptr;
    qf::throwIfAeError(suites.cameras->AEGP_GetCamera(call, &time, &camera));
    if (camera == nullptr) throw std::runtime_error("the ring's composition has no camera");
    A_Matrix4 toWorld{};
    qf::throwIfAeError(suites.layers->AEGP_GetLayerToWorldXform(camera, &time, &toWorld));
    frame.view = qf::invertTransform(qf::matrixFromHost(toWorld));
    frame.zoom =
        static_cast<float>(qf::layerStreamValue(*suites.streams.get(), camera, AEGP_LayerStream_ZOOM, time).one_d);
}

// Every clone of the composition: its layers recorded as clones.
std::vector<qf::LayerTimeRecord> clonesOf(const qf::RenderCallSuites& suites, qf::Hierarchy& hierarchy, AEGP_CompH comp,
                                          const A_Time& time) {
    std::vector<qf::LayerTimeRecord> clones;
    A_long count = 0;
    qf::throwIfAeError(suites.layers->AEGP_GetCompNumLayers(comp, &count));
    for (A_long index = 0; index < count; ++index) {
        AEGP_LayerH layer = nullptr;
        qf::throwIfAeError(suites.layers->AEGP_GetCompLayerByIndex(comp, index, &layer));
        if (qf::recordValue(hierarchy.objectData(layer), "role") == "clone") clones.push_back({layer, time});
    }
    return clones;
}

// One render call of the simulated host, in which the module's code evaluates the scene and
// draws it, each step timed.
FrameFigures timeFrame(sim::Simulator& simulator, const A_Time& time) {
    FrameFigures figures;
    PR_ArtisanEntryPoints entries{};
    static std::function<void(const PR_InData&, PR_RenderContextH)> onRender;
    entries.render_func = [](const PR_InData* in, PR_GlobalContextH, PR_InstanceContextH, PR_RenderContextH context,
                             PR_GlobalDataH, PR_InstanceDataH, PR_RenderDataH) {
        try {
            onRender(*in, context);
            return A_Err_NONE;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the frame failed: %s\n", e.what());
            return A_Err(1);
        }
    };
    onRender = [&figures, &simulator](const PR_InData& in, PR_RenderContextH call) {
        const qf::RenderCallSuites suites(in.pica_basicP);
        const sim::AnsweringTime& answering = simulator.host().answering;
        const int callsBefore = simulator.host().faults.hostCallCount();
        const HostShare evaluation(answering);

        AEGP_CompH comp = nullptr;
        qf::throwIfAeError(suites.canvas->AEGP_GetCompToRender(call, &comp));
        A_long contexts = 0;
        qf::throwIfAeError(suites.canvas->AEGP_GetNumLayersToRender(call, &contexts));
        A_Time time{0, 1}, step{1, 24};
        qf::throwIfAeError(suites.canvas->AEGP_GetCompRenderTime(call, &time, &step));
        AEGP_ItemH item = nullptr;
        qf::throwIfAeError(suites.comps->AEGP_GetItemFromComp(comp, &item));
        A_long width = 0, height = 0;
        qf::throwIfAeError(suites.items->AEGP_GetItemDimensions(item, &width, &height));
        qf::RenderFrame frame;
        frame.width = static_cast<uint32_t>(width);
        frame.height = static_cast<uint32_t>(height);
        frame.compWidth = static_cast<float>(width);
        frame.compHeight = static_cast<float>(height);
        frame.quality = 2;  // the ring's generator asks for final quality
        setCamera(suites, call, time, frame);
        qf::readCompositionLights(comp, time, frame);
        qf::Hierarchy hierarchy(comp, time);
        figures.indexMs = evaluation.sofar().ms;
        qf::CloneColorEvaluator colors(hierarchy);
        qf::appendLayerParts({suites, call, time, contexts}, hierarchy, colors, frame);
        const HostShare::Split evaluated = evaluation.sofar();
        figures.partsMs = evaluated.ms - figures.indexMs;
        figures.answeringMs = evaluated.answeringMs;
        figures.moduleMs = evaluated.moduleMs;
        figures.hostCalls = simulator.host().faults.hostCallCount() - callsBefore;
        figures.contexts = contexts;

        const Clock::time_point passStart = Clock::now();
        qf::renderScene(frame, false);
        figures.framePassMs = msSince(passStart);

        const std::vector<qf::LayerTimeRecord> clones = clonesOf(suites, hierarchy, comp, time);
        const HostShare colouring(answering);
        qf::CloneColorEvaluator fresh(hierarchy);
        for (const qf::LayerTimeRecord& clone : clones) fresh.evaluateClone(clone);
        const HostShare::Split coloured = colouring.sofar();
        figures.colourMs = coloured.ms;
        figures.colourModuleMs = coloured.moduleMs;
    };
    simulator.renderer().useEntries(entries);
    sim::RenderRequest request;
    request.comp = "Main";
    request.time = time;
    const sim::RenderOutcome outcome = simulator.render(request);
    if (outcome.setup != A_Err_NONE || outcome.result != A_Err_NONE) throw std::runtime_error("the render call failed");
    return figures;
}

// The child: one run of `clones` clones, `frames` frames one frame duration apart, each
// printed as one line for the parent.
int renderRun(int clones, int frames) {
    const std::filesystem::path demo = std::filesystem::absolute(QF_DEMO_DIR);
    std::ifstream ringFile(demo / "ring.json", std::ios::binary);
    const nlohmann::ordered_json ring = nlohmann::ordered_json::parse(ringFile);
    const std::u8string folder = demo.generic_u8string();

    sim::Simulator simulator;
    qf::basicSuite = simulator.basicSuite();
    qf::pluginId = sim::kModulePluginId;
    simulator.setProject(sim::readScene(qfbench::ringGrownTo(ring, clones, std::string(folder.begin(), folder.end()))));
    for (int k = 0; k < frames; ++k) {
        simulator.host().calls.clear();  // the journal of earlier frames is no test's
        const FrameFigures f = timeFrame(simulator, {k, 24});
        std::printf(FrameFigures::format, k, f.contexts, f.hostCalls, f.indexMs, f.partsMs, f.answeringMs, f.moduleMs,
                    f.framePassMs, f.colourMs, f.colourModuleMs);
        std::printf("\n");
        std::fflush(stdout);
    }
    simulator.closeProject();
    qf::basicSuite = nullptr;
    return 0;
}

// The parent: one run of `clones` clones in a child process, its frames in order.
std::vector<FrameFigures> runOnce(const std::filesystem::path& self, int clones) {
    const qftest::ProgramRun child =
        qftest::runProgram(self, {L"--frames", std::to_wstring(clones), std::to_wstring(framesPerRun)}, runTimeoutMs);
    std::vector<FrameFigures> frames;
    std::istringstream lines(child.output);
    std::string line;
    while (std::getline(lines, line)) {
        FrameFigures f;
        int k = 0;
        if (std::sscanf(line.c_str(), FrameFigures::format, &k, &f.contexts, &f.hostCalls, &f.indexMs, &f.partsMs,
                        &f.answeringMs, &f.moduleMs, &f.framePassMs, &f.colourMs, &f.colourModuleMs) == 10 &&
            k == static_cast<int>(frames.size())) {
            frames.push_back(f);
        }
    }
    if (!child.ended || child.exitCode != 0 || static_cast<int>(frames.size()) != framesPerRun) {
        std::fprintf(stderr, "a run of %d clones failed (exit code %lu):\n%s\n", clones, child.exitCode,
                     child.output.c_str());
        std::exit(1);
    }
    return frames;
}

double medianOf(const std::vector<FrameFigures>& frames, double FrameFigures::*figure) {
    std::vector<double> values;
    for (const FrameFigures& f : frames) values.push_back(f.*figure);
    return qfbench::median(values);
}

struct SizeResult {
    double laterModulePerClone = 0;  // ms
    double laterColourPerClone = 0;  // ms
    double secondOverFirst = 0;      // median of each run's ratio
};

const char* met(bool yes) { return yes ? "yes" : "NO"; }

// Prints the first frame's and the later frames' medians of one size's runs.
SizeResult reportSize(int clones, const std::vector<std::vector<FrameFigures>>& sizeRuns) {
    std::vector<FrameFigures> firsts, later;
    std::vector<double> secondOverFirst;
    for (const std::vector<FrameFigures>& run : sizeRuns) {
        firsts.push_back(run[0]);
        later.insert(later.end(), run.begin() + 1, run.end());
        secondOverFirst.push_back(run[1].moduleMs / run[0].moduleMs);
    }
    for (const bool first : {true, false}) {
        const std::vector<FrameFigures>& frames = first ? firsts : later;
        const double module = medianOf(frames, &FrameFigures::moduleMs);
        const double pass = medianOf(frames, &FrameFigures::framePassMs);
        // Each frame's own share, so that a change of load between frames cancels out.
        std::vector<double> shares;
        for (const FrameFigures& f : frames) shares.push_back(f.moduleMs / f.framePassMs);
        const double share = qfbench::median(shares);
        // The first frame imports and uploads what the later ones keep: its share has no goal.
        const std::string goal = first ? "-" : std::to_string(evaluationShareGoal).substr(0, 4);
        std::printf("%7d %6s %9d %11.0f %9.1f %9.1f %10.1f %9.1f %9.1f %8.3f %5s %4s\n", clones, first ? "first" : "later",
                    frames[0].contexts, medianOf(frames, &FrameFigures::hostCalls),
                    medianOf(frames, &FrameFigures::indexMs), medianOf(frames, &FrameFigures::partsMs),
                    medianOf(frames, &FrameFigures::answeringMs), module, pass, share, goal.c_str(),
                    first ? "" : met(share <= evaluationShareGoal));
    }
    return {medianOf(later, &FrameFigures::moduleMs) / clones, medianOf(later, &FrameFigures::colourModuleMs) / clones,
            qfbench::median(secondOverFirst)};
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

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::strcmp(argv[1], "--frames") == 0) return renderRun(std::atoi(argv[2]), std::atoi(argv[3]));
        if (argc > 1) runs = std::max(1, std::atoi(argv[1]));
        if (argc > 2) framesPerRun = std::max(2, std::atoi(argv[2]));
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);

        std::printf("Scene evaluation benchmark: the demo's ring grown to 1,000 and 10,000 clones, 1280x720, final "
                    "quality, Direct3D 11 GPU;\nmedians of %d runs, each a fresh process rendering %d frames "
                    "1/24 s apart (later: frames 2 to %d); mod/pass: the median of each frame's own share\n",
                    runs, framesPerRun, framesPerRun);
        std::printf("%7s %6s %9s %11s %9s %9s %10s %9s %9s %8s %5s %4s\n", "clones", "frame", "contexts", "host calls",
                    "index ms", "parts ms", "answer ms", "module ms", "pass ms", "mod/pass", "goal", "met");
        // The sizes take turns, so that a change of load on the machine falls on both.
        std::vector<std::vector<FrameFigures>> runsOfSize[2];
        for (int run = 0; run < runs; ++run) {
            for (int i = 0; i < 2; ++i) runsOfSize[i].push_back(runOnce(self, sizes[i]));
        }
        SizeResult results[2];
        for (int i = 0; i < 2; ++i) results[i] = reportSize(sizes[i], runsOfSize[i]);

        const double growth = results[1].laterModulePerClone / results[0].laterModulePerClone;
        std::printf("\nmodule's evaluation per clone, later frames, at 10,000 over at 1,000: %.2f (goal %.2f, met %s)\n",
                    growth, perCloneGrowthGoal, met(growth <= perCloneGrowthGoal));
        for (int i = 0; i < 2; ++i) {
            std::printf("second frame's module evaluation over the first's at %d clones: %.3f (goal %.2f, met %s)\n",
                        sizes[i], results[i].secondOverFirst, secondFrameGoal,
                        met(results[i].secondOverFirst <= secondFrameGoal));
        }
        const double colourGrowth = results[1].laterColourPerClone / results[0].laterColourPerClone;
        std::printf("colour of every clone by a fresh evaluator, module's: %.3f us per clone at 1,000, %.3f at 10,000;\n"
                    "  per clone at 10,000 over at 1,000: %.2f (goal %.2f, met %s)\n",
                    results[0].laterColourPerClone * 1000, results[1].laterColourPerClone * 1000, colourGrowth,
                    colourGrowthGoal, met(colourGrowth <= colourGrowthGoal));

        std::vector<double> small, large, ratios;
        for (int round = 0; round < matchingRounds; ++round) {
            small.push_back(matchAllMs(1000));
            large.push_back(matchAllMs(10000));
            ratios.push_back((large.back() / 10000) / (small.back() / 1000));
        }
        const double matching = qfbench::median(ratios);
        std::printf("matching every instance of one layer under one top-level layer, median of %d rounds: %.2f ms for "
                    "1,000, %.2f ms for 10,000;\n  per context at 10,000 over at 1,000: %.2f (goal %.2f, met %s)\n",
                    matchingRounds, qfbench::median(small), qfbench::median(large), matching, matchingGrowthGoal,
                    met(matching <= matchingGrowthGoal));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scene evaluation benchmark: %s\n", e.what());
        return 1;
    }
}
