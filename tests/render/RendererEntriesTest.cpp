// The renderer's entry table and its settings handle, called by the simulated host on the
// loaded module as the host calls them: instance set-up with the settings saved with a
// composition, flatten when the project is saved, set-down when it is closed.
#include "host/AEError.h"
#include "hostapi/canvas_suite.h"
#include "render/FrameProgress.h"
#include "simulator/core/HostErrors.h"
#include "simulator/project/SceneBuilder.h"
#include "support/LoadedModuleFixture.h"
#include "support/ProbeRenderer.h"

namespace {

using qftest::LoadedModuleFixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Bytes = std::vector<uint8_t>;

Bytes settings(std::initializer_list<uint8_t> payload = {}) {
    Bytes bytes{'Q', 'F', 'R', '1', 1};
    bytes.insert(bytes.end(), payload);
    bytes.resize(16, 0);
    return bytes;
}

const Bytes kPayload = settings({0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x80});

class RendererEntriesTest : public LoadedModuleFixture {
protected:
    void SetUp() override { start(/*qaMode=*/true); }

    sim::RendererHost& renderer() { return simulator.renderer(); }

    // Instance set-up from these saved bytes, then what the new handle holds.
    A_Err setUp(const Bytes* flat, Bytes* instanceBytes = nullptr) {
        PR_InstanceDataH instance = nullptr;
        const A_Err err = renderer().setupInstance(flat, &instance);
        if (instance != nullptr) {
            if (instanceBytes) *instanceBytes = host().memory.bytes(instance);
            renderer().setdownInstance(instance);
        }
        return err;
    }
};

TEST_F(RendererEntriesTest, ACompositionWithoutSettingsGetsTheDefaultHandle) {
    PR_InstanceDataH instance = nullptr;
    ASSERT_EQ(renderer().setupInstance(nullptr, &instance), A_Err_NONE);
    EXPECT_THAT(host().memory.bytes(instance), ElementsAreArray(settings()));
    EXPECT_THAT(host().memory.live(), ElementsAre("Quillform renderer settings (16 bytes)"));
    EXPECT_EQ(renderer().setdownInstance(instance), A_Err_NONE);
    EXPECT_FALSE(host().memory.isLive(instance));
}

TEST_F(RendererEntriesTest, ThePayloadComesBackByteForByteInEveryCopy) {
    Bytes instanceBytes;
    ASSERT_EQ(setUp(&kPayload, &instanceBytes), A_Err_NONE);
    EXPECT_THAT(instanceBytes, ElementsAreArray(kPayload));

    // Through the host's own road: a composition saved with the settings, rendered, saved
    // again and closed.
    sim::SceneBuilder scene;
    scene.comp("Main", 8, 8);
    scene.rendererSettings("Main", kPayload);
    simulator.setProject(scene.project());
    simulator.render({});
    ASSERT_NE(renderer().instanceOf("Main"), nullptr);
    EXPECT_THAT(host().memory.bytes(renderer().instanceOf("Main")), ElementsAreArray(kPayload));
    EXPECT_EQ(renderer().save(), A_Err_NONE);
    EXPECT_THAT(*renderer().savedSettings("Main"), ElementsAreArray(kPayload));
    renderer().close();
    EXPECT_THAT(host().memory.live(), IsEmpty());
}

TEST_F(RendererEntriesTest, StoredSettingsOfAnotherSizeMagicOrVersionAreRefusedAndLogged) {
    struct Case {
        const char* name;
        Bytes flat;
        std::string logged;
    };
    Bytes magic = kPayload;
    magic[3] = '2';
    Bytes version = kPayload;
    version[4] = 2;
    const Case cases[] = {
        {"15 bytes", Bytes(kPayload.begin(), kPayload.end() - 1), "Unsupported Kivo Drift renderer settings size"},
        {"17 bytes", [] { Bytes b = kPayload; b.push_back(0); return b; }(),
         "Unsupported Kivo Drift renderer settings size"},
        {"empty", Bytes{}, "Unsupported Kivo Drift renderer settings size"},
        {"wrong magic", magic, "Unsupported Kivo Drift renderer settings version"},
        {"version 2", version, "Unsupported Kivo Drift renderer settings version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = log().size();
        EXPECT_EQ(setUp(&c.flat), 1);
        ASSERT_EQ(log().size(), before + 1);
        EXPECT_EQ(log().back(), c.logged);
        // The stored handle was left unlocked for the host to free, and no handle was made.
        EXPECT_THAT(host().memory.live(), IsEmpty());
    }
}

TEST_F(RendererEntriesTest, SetDownOfNullNeedsNoSuiteAndAFailedFreeIsTheResult) {
    const int before = host().suites.acquisitions("AEGP Memory Suite");
    EXPECT_EQ(renderer().setdownInstance(nullptr), A_Err_NONE);
    EXPECT_EQ(host().suites.acquisitions("AEGP Memory Suite"), before);

    PR_InstanceDataH instance = nullptr;
    ASSERT_EQ(renderer().setupInstance(nullptr, &instance), A_Err_NONE);
    host().faults.failCall("AEGP_FreeMemHandle", 1, 9);
    EXPECT_EQ(renderer().setdownInstance(instance), 9);
}

TEST_F(RendererEntriesTest, AFailureAfterTheNewHandleLeavesItWithTheHost) {
    host().faults.failCall("AEGP_LockMemHandle", 1, 7);
    PR_InstanceDataH instance = nullptr;
    EXPECT_EQ(renderer().setupInstance(nullptr, &instance), 1);
    EXPECT_EQ(log().back(), "After Effects error 7");
    // The host took the handle handed back with the error and freed it: nothing is left.
    EXPECT_THAT(host().memory.live(), IsEmpty());
    EXPECT_EQ(host().calls.count("AEGP_NewMemHandle"), 1);
}

// Every host call of set-up, flatten and set-down failing in turn: each entry reports the
// failure and nothing is left behind.
TEST_F(RendererEntriesTest, EachFailingHostCallFailsTheEntryAndLeaksNothing) {
    PR_InstanceDataH instance = nullptr;
    Bytes flat;
    const int first = host().faults.hostCallCount();
    ASSERT_EQ(renderer().setupInstance(&kPayload, &instance), A_Err_NONE);
    ASSERT_EQ(renderer().flattenInstance(instance, &flat), A_Err_NONE);
    ASSERT_EQ(renderer().setdownInstance(instance), A_Err_NONE);
    const int calls = host().faults.hostCallCount() - first;
    ASSERT_GT(calls, 10);
    for (int k = 1; k <= calls; ++k) {
        SCOPED_TRACE("failing host call " + std::to_string(k));
        host().faults.clear();
        host().faults.failHostCall(k, 4321);
        instance = nullptr;
        const A_Err setup = renderer().setupInstance(&kPayload, &instance);
        const A_Err flatten = instance ? renderer().flattenInstance(instance, &flat) : A_Err_NONE;
        const A_Err setdown = instance ? renderer().setdownInstance(instance) : A_Err_NONE;
        EXPECT_TRUE(setup == 1 || flatten == 1 || setdown == 4321 || setdown == 1)
            << setup << " " << flatten << " " << setdown;
        // Without its Memory suite set-down can't free the handle: the host is left with it.
        if (setdown == 1 && host().memory.isLive(instance)) host().memory.free(instance);
        EXPECT_THAT(host().memory.live(), IsEmpty());
    }
}

TEST_F(RendererEntriesTest, GlobalAndFrameSetUpGiveNullAndAnEmptyCompositionRendersTransparent) {
    sim::SceneBuilder scene;
    scene.comp("Main", 8, 8);
    simulator.setProject(scene.project());
    sim::RenderRequest request;
    request.destinationFill = {0, 0, 1, 1};
    const sim::RenderOutcome outcome = simulator.render(request);
    EXPECT_EQ(outcome.setup, A_Err_NONE);
    EXPECT_EQ(outcome.result, A_Err_NONE);
    EXPECT_EQ(outcome.destination.get(3, 3).blue, 1.0f) << "nothing drawn over the destination";
    EXPECT_THAT(log().back(), ::testing::StartsWith("frame complete ms="));
    EXPECT_EQ(host().suites.acquisitions("AEGP Memory Suite", "global set-up"), 0);
}

// The frame's progress callback reports through the render call's own Canvas suite; a
// cancelled answer comes back as the host's error.
TEST(FrameProgressTest, ReportsThroughTheRenderCallAndACancelThrowsTheHostsCode) {
    sim::Simulator simulator;
    sim::SceneBuilder scene;
    scene.comp("Main", 8, 8);
    simulator.setProject(scene.project());
    simulator.renderer().useEntries(qftest::ProbeRenderer::entries());
    std::string caught;
    qftest::ProbeRenderer::onRender = [&](const PR_InData& in, PR_RenderContextH context) {
        qf::SuiteHolder<AEGP_CanvasSuite14> canvas(in.pica_basicP);
        const auto progress = qf::frameProgressCallback(canvas, context);
        try {
            progress(1, 4);
            progress(2, 4);
        } catch (const qf::AEError& e) {
            caught = std::to_string(e.code());
            return e.code();
        }
        return A_Err_NONE;
    };
    sim::RenderRequest request;
    const sim::RenderOutcome plain = simulator.render(request);
    EXPECT_EQ(plain.result, A_Err_NONE);
    ASSERT_EQ(plain.progress.size(), 2u);
    EXPECT_EQ(plain.progress[1].done, 2);
    EXPECT_EQ(plain.progress[1].total, 4);
    EXPECT_EQ(simulator.host().suites.acquisitions("AEGP Canvas Suite", plain.caller), 1);

    request.cancelAtProgress = 1;
    const sim::RenderOutcome cancelled = simulator.render(request);
    EXPECT_EQ(cancelled.result, sim::kHostErrorCancelled);
    EXPECT_EQ(caught, std::to_string(sim::kHostErrorCancelled));
    EXPECT_EQ(cancelled.progress.size(), 1u);
    qftest::ProbeRenderer::onRender = nullptr;
    EXPECT_THAT(simulator.hygieneProblems(), IsEmpty());
}

// Entries that return the codes a case gives them, for the host's road through them.
struct StepCodes {
    A_Err global = A_Err_NONE, instance = A_Err_NONE, frame = A_Err_NONE, render = A_Err_NONE;
};
StepCodes stepCodes;

PR_ArtisanEntryPoints entriesFailingWith() {
    PR_ArtisanEntryPoints e{};
    e.global_setup_func0 = [](const PR_InData*, PR_GlobalContextH, PR_GlobalDataH*) { return stepCodes.global; };
    e.setup_instance_func0 = [](const PR_InData*, PR_GlobalContextH, PR_InstanceContextH, PR_GlobalDataH,
                                PR_InstanceFlags, PR_FlatHandle, PR_InstanceDataH*) { return stepCodes.instance; };
    e.frame_setup_func0 = [](const PR_InData*, PR_GlobalContextH, PR_InstanceContextH, PR_RenderContextH,
                             PR_GlobalDataH, PR_InstanceDataH, PR_RenderDataH*) { return stepCodes.frame; };
    e.render_func = [](const PR_InData*, PR_GlobalContextH, PR_InstanceContextH, PR_RenderContextH, PR_GlobalDataH,
                       PR_InstanceDataH, PR_RenderDataH) { return stepCodes.render; };
    return e;
}

// Whichever entry on the frame's road fails, the outcome names that call and carries its
// own code, and the steps after it are not taken.
TEST(RenderRoadTest, TheEntryThatFailsTheFrameIsNamedWithItsOwnCode) {
    struct Case {
        StepCodes codes;
        const char* failedCall;
        A_Err setup;
        A_Err result;
    };
    const Case cases[] = {
        {{11, 0, 0, 0}, "global set-up", 11, A_Err_NONE},
        {{0, 12, 0, 0}, "instance set-up 1", 12, A_Err_NONE},
        {{0, 0, 13, 14}, "frame set-up 2", 13, A_Err_NONE},
        {{0, 0, 0, 14}, "render 2", A_Err_NONE, 14},
        {{}, "", A_Err_NONE, A_Err_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failedCall);
        sim::Simulator simulator;
        sim::SceneBuilder scene;
        scene.comp("Main", 8, 8);
        simulator.setProject(scene.project());
        simulator.renderer().useEntries(entriesFailingWith());
        stepCodes = c.codes;
        const sim::RenderOutcome outcome = simulator.render({});
        EXPECT_EQ(outcome.failedCall, c.failedCall);
        EXPECT_EQ(outcome.setup, c.setup);
        EXPECT_EQ(outcome.result, c.result);
    }
    stepCodes = {};
}

}  // namespace
