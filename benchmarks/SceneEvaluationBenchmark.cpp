// Scene evaluation against the frame pass it feeds, on the demo's ring grown to 1,000 and
// 10,000 clones (each clone's carrier with the demo's artwork, OBJ model and built-in meshes).
// The simulated host loads the built module and renders each frame through the module's real
// render entry, as `qfsim render` does, and the render call is split into the phases
// `qfsim render` prints: the module's evaluation (with the host's answering inside it), the
// frame pass, the output and the whole call. Several frames render one after another in one
// process, the module's caches carrying over as in the host, so the first frame and the later
// ones are reported apart. Each run is a fresh process (the program runs itself), so every
// first frame starts with empty caches; the figures are medians over the runs.
//
// The module's own time is the evaluation less the host's answering of its calls, both read
// from the processor's time-stamp counter on the render thread: the answers lie inside the
// evaluation, so the difference cannot go negative.
//
// Two rows time single pieces of the module that no render call sets apart, by calling them
// (linked in) directly: the colour of every clone by a fresh evaluator, in the same host
// after each frame, and matching alone on a made-up set of instances.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Median.h"
#include "RingScene.h"
#include "host/AEError.h"
#include "host/ModuleGlobals.h"
#include "host/ObjectData.h"
#include "host/SuiteHolder.h"
#include "scene/CandidateSet.h"
#include "scene/CloneColorEvaluator.h"
#include "scene/Hierarchy.h"
#include "simulator/core/AnsweringTime.h"
#include "simulator/facade/Simulator.h"
#include "simulator/project/LoadedProject.h"
#include "simulator/project/SceneFile.h"
#include "simulator/render/FramePhases.h"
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
constexpr const char* compName = "Main";
int runs = 3;          // processes per size; the first argument sets another number
int framesPerRun = 3;  // the second argument sets another number, at least 2
constexpr int matchingRounds = 7;
constexpr DWORD runTimeoutMs = 20 * 60 * 1000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Time on this thread since it was made, split into the simulated host's answering and the
// rest. Both are counter ticks, turned into milliseconds at the counter's rate over the span
// itself; no other thread calls the host meanwhile.
class HostShare {
public:
    explicit HostShare(const sim::AnsweringTime& answering)
        : answering_(answering), startTicks_(sim::AnsweringTime::ticks()), startAnswering_(answering.answeredTicks()),
          start_(Clock::now()) {}

    struct Split {
        double ms = 0;
        double moduleMs = 0;  // ms less the host's answering
    };
    Split sofar() const {
        const uint64_t ticks = sim::AnsweringTime::ticks() - startTicks_;
        const uint64_t answered = answering_.answeredTicks() - startAnswering_;
        const double ms = msSince(start_), msPerTick = ticks > 0 ? ms / static_cast<double>(ticks) : 0;
        return {ms, static_cast<double>(ticks - answered) * msPerTick};
    }

private:
    const sim::AnsweringTime& answering_;
    uint64_t startTicks_, startAnswering_;
    Clock::time_point start_;
};

// One frame of one run, as the child process reports it to the parent.
struct FrameFigures {
    int contexts = 0;
    double hostCalls = 0;  // made in the render call
    sim::FramePhases phases;
    double colourMs = 0;   // every clone's colour by a fresh evaluator
    double colourModuleMs = 0;

    double ownMs() const { return phases.moduleMs - phases.hostMs; }
    double ownShareOfPass() const { return ownMs() / phases.passMs; }

    static constexpr const char* format = "frame %d %d %lf %lf %lf %lf %lf %lf %lf %lf";
};

// The composition's clones: its layers recorded as clones.
std::vector<qf::LayerTimeRecord> clonesOf(qf::Hierarchy& hierarchy, AEGP_CompH comp, const A_Time& time) {
    const qf::SuiteHolder<AEGP_LayerSuite15> layers(qf::basicSuite);
    std::vector<qf::LayerTimeRecord> clones;
    A_long count = 0;
    qf::throwIfAeError(layers->AEGP_GetCompNumLayers(comp, &count));
    for (A_long index = 0; index < count; ++index) {
        AEGP_LayerH layer = nullptr;
        qf::throwIfAeError(layers->AEGP_GetCompLayerByIndex(comp, index, &layer));
        if (qf::recordValue(hierarchy.objectData(layer), "role") == "clone") clones.push_back({layer, time});
    }
    return clones;
}

// The colour of every clone of the composition at `time` by a fresh evaluator over a fresh
// index, as a render call works it out; only the evaluator is timed.
HostShare::Split timeColours(sim::Simulator& simulator, AEGP_CompH comp, const A_Time& time) {
    qf::Hierarchy hierarchy(comp, time);
    const std::vector<qf::LayerTimeRecord> clones = clonesOf(hierarchy, comp, time);
    const HostShare colouring(simulator.host().answering);
    qf::CloneColorEvaluator fresh(hierarchy);
    for (const qf::LayerTimeRecord& clone : clones) fresh.evaluateClone(clone);
    return colouring.sofar();
}

// The child: one run of `clones` clones, `frames` frames one frame duration apart through the
// module's render entry, each printed as one line for the parent.
int renderRun(int clones, int frames) {
    const std::filesystem::path demo = std::filesystem::absolute(QF_DEMO_DIR);
    std::ifstream ringFile(demo / "ring.json", std::ios::binary);
    const nlohmann::ordered_json ring = nlohmann::ordered_json::parse(ringFile);
    const std::u8string folder = demo.generic_u8string();

    sim::Simulator simulator;
    simulator.load();
    if (simulator.startUp() != A_Err_NONE) throw std::runtime_error("the module did not start");
    simulator.setProject(sim::readScene(qfbench::ringGrownTo(ring, clones, std::string(folder.begin(), folder.end()))));
    // The module's code linked in, for the colour row, asks the same host.
    qf::basicSuite = simulator.basicSuite();
    qf::pluginId = sim::kModulePluginId;
    const sim::Composition& comp = simulator.host().project()->compToRender(compName).comp;
    const A_u_long rate = static_cast<A_u_long>(comp.wholeFrameRate());

    sim::RenderRequest request;
    request.comp = compName;
    for (int k = 0; k < frames; ++k) {
        request.time = {k, rate};
        const int callsBefore = simulator.host().faults.hostCallCount();
        const sim::RenderOutcome outcome = simulator.render(request);
        if (outcome.setup != A_Err_NONE || outcome.result != A_Err_NONE) {
            throw std::runtime_error("the render call failed in " + outcome.failedCall);
        }
        FrameFigures f;
        f.contexts = outcome.layerContexts;
        f.hostCalls = simulator.host().faults.hostCallCount() - callsBefore;
        f.phases = sim::framePhases(outcome.times, simulator.host().calls, simulator.host().answering);
        const HostShare::Split colours = timeColours(simulator, sim::LoadedProject::handle(comp), request.time);
        f.colourMs = colours.ms;
        f.colourModuleMs = colours.moduleMs;
        std::printf(FrameFigures::format, k, f.contexts, f.hostCalls, f.phases.moduleMs, f.phases.hostMs,
                    f.phases.passMs, f.phases.outputMs, f.phases.totalMs, f.colourMs, f.colourModuleMs);
        std::printf("\n");
        std::fflush(stdout);
    }
    qf::basicSuite = nullptr;
    simulator.closeProject();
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
        if (std::sscanf(line.c_str(), FrameFigures::format, &k, &f.contexts, &f.hostCalls, &f.phases.moduleMs,
                        &f.phases.hostMs, &f.phases.passMs, &f.phases.outputMs, &f.phases.totalMs, &f.colourMs,
                        &f.colourModuleMs) == 10 &&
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

template <typename Figure>
double medianOf(const std::vector<FrameFigures>& frames, Figure figure) {
    std::vector<double> values;
    for (const FrameFigures& f : frames) values.push_back(figure(f));
    return qfbench::median(values);
}

struct SizeResult {
    double laterOwnPerClone = 0;     // ms
    double colourPerClone = 0;       // ms
    double secondOverFirst = 0;      // median of each run's ratio
};

const char* met(bool yes) { return yes ? "yes" : "NO"; }

// Prints the first frame's and the later frames' medians of one size's runs.
SizeResult reportSize(int clones, const std::vector<std::vector<FrameFigures>>& sizeRuns) {
    std::vector<FrameFigures> all, firsts, later;
    std::vector<double> secondOverFirst;
    for (const std::vector<FrameFigures>& run : sizeRuns) {
        all.insert(all.end(), run.begin(), run.end());
        firsts.push_back(run[0]);
        later.insert(later.end(), run.begin() + 1, run.end());
        secondOverFirst.push_back(run[1].ownMs() / run[0].ownMs());
    }
    const auto own = [](const FrameFigures& f) { return f.ownMs(); };
    for (const bool first : {true, false}) {
        const std::vector<FrameFigures>& frames = first ? firsts : later;
        // Each frame's own share, so that a change of load between frames cancels out.
        const double share = medianOf(frames, [](const FrameFigures& f) { return f.ownShareOfPass(); });
        // The first frame imports and uploads what the later ones keep: its share has no goal.
        const std::string goal = first ? "-" : std::to_string(evaluationShareGoal).substr(0, 4);
        std::printf("%7d %6s %9d %11.0f %10.1f %8.1f %8.1f %9.1f %10.1f %9.1f %8.3f %5s %4s\n", clones,
                    first ? "first" : "later", frames[0].contexts,
                    medianOf(frames, [](const FrameFigures& f) { return f.hostCalls; }),
                    medianOf(frames, [](const FrameFigures& f) { return f.phases.moduleMs; }),
                    medianOf(frames, [](const FrameFigures& f) { return f.phases.hostMs; }), medianOf(frames, own),
                    medianOf(frames, [](const FrameFigures& f) { return f.phases.passMs; }),
                    medianOf(frames, [](const FrameFigures& f) { return f.phases.outputMs; }),
                    medianOf(frames, [](const FrameFigures& f) { return f.phases.totalMs; }), share, goal.c_str(),
                    first ? "" : met(share <= evaluationShareGoal));
    }
    return {medianOf(later, own) / clones,
            medianOf(all, [](const FrameFigures& f) { return f.colourModuleMs; }) / clones,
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

        std::printf("Scene evaluation benchmark: the demo's ring grown to 1,000 and 10,000 clones, 1280x720, "
                    "rendered through the module's render entry as qfsim render does;\nmedians of %d runs, each a "
                    "fresh process rendering %d frames one frame apart (later: frames 2 to %d); the phases are "
                    "qfsim render's,\nown = module less host; own/pass: the median of each frame's own share\n",
                    runs, framesPerRun, framesPerRun);
        std::printf("%7s %6s %9s %11s %10s %8s %8s %9s %10s %9s %8s %5s %4s\n", "clones", "frame", "contexts",
                    "host calls", "module ms", "host ms", "own ms", "pass ms", "output ms", "total ms", "own/pass",
                    "goal", "met");
        // The sizes take turns, so that a change of load on the machine falls on both.
        std::vector<std::vector<FrameFigures>> runsOfSize[2];
        for (int run = 0; run < runs; ++run) {
            for (int i = 0; i < 2; ++i) runsOfSize[i].push_back(runOnce(self, sizes[i]));
        }
        SizeResult results[2];
        for (int i = 0; i < 2; ++i) results[i] = reportSize(sizes[i], runsOfSize[i]);

        const double growth = results[1].laterOwnPerClone / results[0].laterOwnPerClone;
        std::printf("\nmodule's own evaluation per clone, later frames, at 10,000 over at 1,000: %.2f (goal %.2f, met %s)\n",
                    growth, perCloneGrowthGoal, met(growth <= perCloneGrowthGoal));
        for (int i = 0; i < 2; ++i) {
            std::printf("second frame's own evaluation over the first's at %d clones: %.3f (goal %.2f, met %s)\n",
                        sizes[i], results[i].secondOverFirst, secondFrameGoal,
                        met(results[i].secondOverFirst <= secondFrameGoal));
        }
        const double colourGrowth = results[1].colourPerClone / results[0].colourPerClone;
        std::printf("colour of every clone by a fresh evaluator after each frame, module's own: %.3f us per clone at "
                    "1,000, %.3f at 10,000;\n  per clone at 10,000 over at 1,000: %.2f (goal %.2f, met %s)\n",
                    results[0].colourPerClone * 1000, results[1].colourPerClone * 1000, colourGrowth,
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
