// Every host call the record, control and model-path readers make, failing in turn: each
// failure reaches the caller with the host's code (or is ignored, for a call that gives
// something back), and nothing taken from the host is left behind.
#include <set>

#include "host/LayerControls.h"
#include "host/ModelPath.h"
#include "host/ModuleGlobals.h"
#include "host/ObjectData.h"
#include "simulator/facade/Simulator.h"
#include "simulator/project/SceneBuilder.h"
#include "support/ErrorOf.h"
#include "support/FaultSweep.h"
#include "support/ModuleFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Code injected into the failing host call, so an error carrying it shows the host's code passed
// through.
constexpr A_Err kInjected = 7777;

// The scene takes each reader path: a marker without a record before one with two record
// parameters, one control of each stored type, a reference to the second layer, a group effect
// without a value parameter, and a control without the "QF " prefix.
sim::Project readerScene() {
    sim::SceneBuilder scene;
    scene.projectPath("D:\\shows\\spring.aep");
    sim::CompBuilder main = scene.comp("Main", 100, 100);
    sim::Effect group{"QF Group", "Group", {{"Input", sim::ControlKind::NoData, {}, 0}}};
    group.params.push_back({"QF Group", sim::ControlKind::NoData, {}, 0});
    main.layer("generator")
        .marker(0, {{"note", "first"}})
        .marker(1, {{"Quillform", "v=1;role=generator;asset=models%2Fa.obj"}, {"Quillform", "slot=2"}})
        .control("QF Count", {{3}})
        .colorControl("QF Color", {{1, 0, 0, 1}})
        .pointControl("QF Center", {{1, 2, 3}})
        .point2dControl("QF Spacing", {{1, 2}})
        .layerControl("QF Source 1", 2)
        .effect(group)
        .control("Blur", {{1}});
    main.layer("Box");
    return scene.project();
}

// The readers as the render calls them, on one layer.
std::string readEverything(sim::Simulator& simulator) {
    // The readers reach the host through these module globals, so they are set before every run;
    // the sweep clears basicSuite at its end.
    qf::basicSuite = simulator.basicSuite();
    qf::pluginId = sim::kModulePluginId;
    const AEGP_LayerH layer =
        sim::LoadedProject::handle(simulator.host().project()->itemNamed("Main")->comp.layers[0]);
    const qf::ObjectData record = qf::readObjectData(layer);
    const A_Time time{0, 1};
    qf::LayerRefMap refs;
    const qf::ControlMap controls = qf::readLayerControls(layer, &time, &refs);
    const std::filesystem::path model = qf::resolveModelPath(record.at("asset"));
    // Sums the run up as slot, control count, reference count and model path, so any change in
    // what the readers return shows as a different string.
    return record.at("slot") + " " + std::to_string(controls.size()) + " " + std::to_string(refs.size()) + " " +
           model.string();
}

// Calls that give something back to the host; a failure in one of them is ignored, so the run must
// still succeed with the usual result.
const std::set<std::string> kGivingBack{"AEGP_UnlockMemHandle", "AEGP_FreeMemHandle", "AEGP_DisposeStream",
                                        "AEGP_DisposeStreamValue", "AEGP_DisposeEffect"};

TEST(ReaderFaultSweepTest, EveryHostCallFailingInTurnLeavesNothingBehind) {
    // A clean run first counts the host calls the readers make and fixes the expected summary; the
    // loop then fails each call number in turn, each time in a fresh simulator.
    const sim::Project project = readerScene();
    int calls = 0;
    std::string expected;
    {
        sim::Simulator simulator;
        simulator.setProject(project);
        expected = readEverything(simulator);
        calls = simulator.host().faults.hostCallCount();
        EXPECT_THAT(simulator.hygieneProblems(), IsEmpty());
    }
    // Slot 2 comes from the merged second record, three controls are count, color and center, one
    // reference is the source layer, and the asset is joined to D:\shows.
    EXPECT_EQ(expected, "2 3 1 D:\\shows\\models/a.obj");
    // The lower bound keeps the sweep from passing while covering only a few calls.
    ASSERT_GT(calls, 60);

    std::set<std::string> failed;
    for (int k = 1; k <= calls; ++k) {
        sim::Simulator simulator;
        simulator.setProject(project);
        simulator.host().faults.failHostCall(k, kInjected);
        std::string result;
        const std::string error = qftest::errorOf([&] { result = readEverything(simulator); });
        // injectedCall names the call that received the injected failure; its first word, the
        // function name, picks the expected outcome below.
        const std::string function = qftest::injectedCall(simulator, kInjected);
        SCOPED_TRACE("host call " + std::to_string(k) + ": " + function);
        ASSERT_FALSE(function.empty());
        failed.insert(function.substr(0, function.find(' ')));
        if (kGivingBack.count(function.substr(0, function.find(' ')))) {
            EXPECT_EQ(error, "(no error)");
            EXPECT_EQ(result, expected);
        } else if (function.rfind("AcquireSuite", 0) == 0) {
            EXPECT_THAT(error, StartsWith("Missing AE suite: "));
        } else {
            EXPECT_EQ(error, "After Effects error 7777");
        }
        auto problems = simulator.hygieneProblems();
        // For the calls leavesTextWithHost names, the failure leaves one text handle with the
        // host; that single leak is expected, so the handles are freed before the final empty
        // check.
        if (qftest::leavesTextWithHost(function)) {
            ASSERT_THAT(problems, ElementsAre(StartsWith("memory handle not freed: ")));
            for (AEGP_MemHandle handle : simulator.host().memory.liveHandles()) simulator.host().memory.free(handle);
            problems = simulator.hygieneProblems();
        }
        EXPECT_THAT(problems, IsEmpty());
    }
    qf::basicSuite = nullptr;
    // The sweep reached every kind of call the readers make.
    EXPECT_THAT(failed, ::testing::IsSupersetOf({"AEGP_GetNewLayerStream", "AEGP_GetNewKeyframeValue",
                                                 "AEGP_GetIndCuePointParam", "AEGP_GetNewParentStreamRef",
                                                 "AEGP_GetNewStreamValue", "AEGP_GetProjectPath",
                                                 "AEGP_DisposeEffect", "AEGP_LockMemHandle", "AcquireSuite"}));
}

}  // namespace
