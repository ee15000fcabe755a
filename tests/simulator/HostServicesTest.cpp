// The simulated host's services that every module test leans on: the call journal, faults on
// the k-th call of any function, the user-interface-thread check, a basic suite per caller,
// the handle table, and companion-script replies that call back into the host.
#include <set>
#include <thread>

#include "hostapi/memory_suite.h"
#include "hostapi/utility_suite.h"
#include "simulator/core/CallerScope.h"
#include "simulator/project/SceneBuilder.h"
#include "support/LoadedModuleFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Unlike a bare lookup, this helper also expects AcquireSuite to answer 0. It still returns
// whatever table pointer was written, which stays null on refusal.
template <typename Suite>
const Suite* acquire(SPBasicSuite* basic) {
    const void* table = nullptr;
    EXPECT_EQ(basic->AcquireSuite(SuiteTraits<Suite>::name, SuiteTraits<Suite>::version, &table), 0);
    return static_cast<const Suite*>(table);
}

template <typename Suite>
void release(SPBasicSuite* basic) {
    basic->ReleaseSuite(SuiteTraits<Suite>::name, SuiteTraits<Suite>::version);
}

TEST(HostJournalTest, KeepsEveryCallInOrderWithItsCallerAndResult) {
    sim::Simulator simulator;
    sim::HostState& host = simulator.host();
    SPBasicSuite* basic = simulator.basicSuite();
    auto memory = acquire<AEGP_MemorySuite1>(basic);
    AEGP_MemHandle handle = nullptr;
    {
        // Calls made while this scope lives are journalled with the caller "render 1". The suite
        // acquire and release outside it carry an empty caller.
        sim::CallerScope caller("render 1");
        memory->AEGP_NewMemHandle(7, "block", 4, AEGP_MemFlag_CLEAR, &handle);
        memory->AEGP_FreeMemHandle(handle);
        memory->AEGP_FreeMemHandle(handle);  // twice: the host answers an error
    }
    release<AEGP_MemorySuite1>(basic);

    std::vector<std::string> lines;
    // Each entry is flattened to its function, an optional detail, the caller in brackets and the
    // result code. The refused free therefore reads "AEGP_FreeMemHandle [render 1] 2".
    for (const auto& entry : host.calls.entries()) {
        lines.push_back(entry.function + (entry.detail.empty() ? "" : " " + entry.detail) + " [" +
                        entry.caller + "] " + std::to_string(entry.result));
    }
    EXPECT_THAT(lines, ElementsAre("AcquireSuite AEGP Memory Suite v1 [] 0",
                                   "AEGP_NewMemHandle [render 1] 0", "AEGP_FreeMemHandle [render 1] 0",
                                   "AEGP_FreeMemHandle [render 1] 2", "ReleaseSuite AEGP Memory Suite v1 [] 0"));
    // count() tallies both frees, including the refused one.
    EXPECT_EQ(host.calls.count("AEGP_FreeMemHandle"), 2);
    EXPECT_THAT(host.memory.problems(), ElementsAre("double free (already freed handle)"));
}

// A fault sweep fails the k-th host call whatever it is; suite acquisitions count too.
TEST(HostFaultTest, TheKthHostCallOfAnyFunctionFails) {
    sim::Simulator simulator;
    SPBasicSuite* basic = simulator.basicSuite();
    auto memory = acquire<AEGP_MemorySuite1>(basic);
    // k counts from the moment the fault is armed. NewMemHandle is call 1 and the first
    // GetMemHandleSize is call 2, which answers 44.
    simulator.host().faults.failHostCall(2, 44);
    AEGP_MemHandle handle = nullptr;
    EXPECT_EQ(memory->AEGP_NewMemHandle(7, "first", 4, 0, &handle), 0);
    AEGP_MemSize size = 0;
    EXPECT_EQ(memory->AEGP_GetMemHandleSize(handle, &size), 44);
    // The fault fires once, and the next identical call succeeds.
    EXPECT_EQ(memory->AEGP_GetMemHandleSize(handle, &size), 0);
    EXPECT_EQ(memory->AEGP_FreeMemHandle(handle), 0);

    simulator.host().faults.failHostCall(1, 45);
    const void* table = nullptr;
    // The fault is armed for the very next call, so this acquire fails with 45 whatever suite it
    // names.
    EXPECT_EQ(basic->AcquireSuite("AEGP Utility Suite", 13, &table), 45);
    // The total reaches back to the simulator's first call. The memory acquire, four memory calls
    // and the refused acquire make 6.
    EXPECT_EQ(simulator.host().faults.hostCallCount(), 6);
    release<AEGP_MemorySuite1>(basic);
    // A refused acquire leaves nothing held, so releasing the one memory suite leaves no problems.
    EXPECT_THAT(simulator.hygieneProblems(), IsEmpty());
}

TEST(HostThreadTest, AUserInterfaceSuiteCalledFromAnotherThreadIsReported) {
    sim::Simulator simulator;
    auto utility = acquire<AEGP_UtilitySuite13>(simulator.basicSuite());
    auto memory = acquire<AEGP_MemorySuite1>(simulator.basicSuite());
    // On a second thread the utility call is reported, while the memory calls, which any thread
    // may make, are not.
    std::thread renderThread([&] {
        A_Boolean available = false;
        utility->AEGP_IsScriptingAvailable(&available);
        AEGP_MemHandle handle = nullptr;  // memory is any thread's
        memory->AEGP_NewMemHandle(7, "block", 4, 0, &handle);
        memory->AEGP_FreeMemHandle(handle);
    });
    renderThread.join();
    A_Boolean available = false;
    // The same call from the test's own thread is not reported, so exactly one problem remains.
    utility->AEGP_IsScriptingAvailable(&available);
    release<AEGP_MemorySuite1>(simulator.basicSuite());
    release<AEGP_UtilitySuite13>(simulator.basicSuite());
    EXPECT_THAT(simulator.hygieneProblems(),
                ElementsAre("AEGP_IsScriptingAvailable called off the user-interface thread"));
}

TEST(HostCallerTest, EachCallerHasABasicSuiteOfItsOwnThatDiesWithTheCall) {
    sim::Simulator simulator;
    sim::SuiteRegistry& suites = simulator.host().suites;
    // openCaller returns an id whose basic suite is separate from the module's own.
    const int render = suites.openCaller("render 1");
    SPBasicSuite* renderBasic = suites.basicSuite(render);
    ASSERT_NE(renderBasic, simulator.basicSuite());
    acquire<AEGP_MemorySuite1>(renderBasic);
    acquire<AEGP_UtilitySuite13>(simulator.basicSuite());
    release<AEGP_UtilitySuite13>(simulator.basicSuite());
    // Acquisitions are counted per suite and caller name. The Utility suite taken through the
    // module's basic suite counts under "module", not under "render 1".
    EXPECT_EQ(suites.acquisitions("AEGP Memory Suite", "render 1"), 1);
    EXPECT_EQ(suites.acquisitions("AEGP Utility Suite", "render 1"), 0);
    EXPECT_EQ(suites.acquisitions("AEGP Utility Suite", "module"), 1);

    // Closing a caller that still holds a suite records that. Its basic suite then refuses a later
    // acquire, which is recorded as well.
    suites.closeCaller(render);  // returned still holding the Memory suite
    const void* table = nullptr;
    EXPECT_NE(renderBasic->AcquireSuite("AEGP Memory Suite", 1, &table), 0);
    EXPECT_THAT(simulator.hygieneProblems(),
                ElementsAre("render 1 returned holding AEGP Memory Suite v1",
                            "AcquireSuite of AEGP Memory Suite through the basic suite of render 1, "
                            "which has returned"));
}

TEST(HostHandleTest, LeaksDoubleDisposalWrongKindsAndEndedHandlesAreCaught) {
    sim::Simulator simulator;
    sim::HandleTable& handles = simulator.host().handles;
    using Owner = sim::HandleTable::Owner;
    // add takes the kind, the owner, a payload, a display name and, for the marker, a parent
    // handle, here value.
    void* stream = handles.add(sim::HandleKind::Stream, Owner::Module, std::make_shared<int>(1), "Position");
    void* value = handles.add(sim::HandleKind::StreamValue, Owner::Module, std::make_shared<int>(2), "Marker");
    void* marker = handles.add(sim::HandleKind::Marker, Owner::Host, std::make_shared<int>(3), "marker 0", value);
    void* context = handles.add(sim::HandleKind::RenderContext, Owner::Host, std::make_shared<int>(4), "render 1");
    void* leaked = handles.add(sim::HandleKind::Effect, Owner::Module, std::make_shared<int>(5), "QF Count");

    // get checks the kind. The right kind returns the payload, while a wrong kind returns null and
    // records a problem naming the calling function.
    EXPECT_EQ(*handles.get<int>(stream, sim::HandleKind::Stream, "AEGP_GetStreamType"), 1);
    EXPECT_EQ(handles.get<int>(stream, sim::HandleKind::StreamValue, "AEGP_DisposeStreamValue"), nullptr);
    // Disposing the stream value also ends the marker added under it.
    EXPECT_TRUE(handles.dispose(value, sim::HandleKind::StreamValue, "AEGP_DisposeStreamValue"));
    EXPECT_EQ(handles.get<int>(marker, sim::HandleKind::Marker, "AEGP_CountCuePointParams"), nullptr)
        << "the marker went with its value";
    // A second disposal of the same handle fails and is recorded with a hint at double disposal.
    EXPECT_FALSE(handles.dispose(value, sim::HandleKind::StreamValue, "AEGP_DisposeStreamValue"));
    // The render context is host-owned, so the module's attempt to dispose of it fails and is
    // recorded.
    EXPECT_FALSE(handles.dispose(context, sim::HandleKind::RenderContext, "AEGP_Dispose"));
    handles.end(context);
    // After end(), the context is refused as ended even though it was never disposed.
    EXPECT_EQ(handles.get<int>(context, sim::HandleKind::RenderContext, "AEGP_GetCompToRender"), nullptr);
    EXPECT_TRUE(handles.dispose(stream, sim::HandleKind::Stream, "AEGP_DisposeStream"));
    // A null handle is reported as its own problem, apart from unknown or ended handles.
    EXPECT_EQ(handles.get<int>(nullptr, sim::HandleKind::Effect, "AEGP_DisposeEffect"), nullptr);

    EXPECT_THAT(handles.problems(),
                ElementsAre("AEGP_DisposeStreamValue was given a stream (Position) where a stream value belongs",
                            "AEGP_CountCuePointParams was given a marker (marker 0) that has already ended",
                            "AEGP_DisposeStreamValue was given a stream value (Marker) that has already ended "
                            "(disposed twice?)",
                            "AEGP_Dispose disposed of the host's render context (render 1)",
                            "AEGP_GetCompToRender was given a render context (render 1) that has already ended",
                            "AEGP_DisposeEffect was given a null effect reference"));
    // Only module-owned handles that were never disposed count as leaks. The stream and value were
    // disposed and the marker and context belong to the host, which leaves the effect.
    EXPECT_THAT(handles.leaks(), ElementsAre("effect reference (QF Count)"));
    EXPECT_TRUE(handles.dispose(leaked, sim::HandleKind::Effect, "AEGP_DisposeEffect"));
}

// Handles are never reused: one given out long ago and ended (its name let go) is still told
// from one the host never gave out, and still refused.
TEST(HostHandleTest, AHandleEndedLongAgoIsStillRefusedAsEnded) {
    sim::HandleTable handles;
    using Owner = sim::HandleTable::Owner;
    const auto make = [&handles] {
        return handles.add(sim::HandleKind::Stream, Owner::Module, std::make_shared<int>(1), "Position");
    };
    void* first = make();
    EXPECT_TRUE(handles.dispose(first, sim::HandleKind::Stream, "AEGP_DisposeStream"));
    // These kEndedNamed further disposals push the first handle's name out of the ended record,
    // while the latest handle keeps its name.
    for (size_t i = 0; i < sim::HandleTable::kEndedNamed; ++i) {
        handles.dispose(make(), sim::HandleKind::Stream, "AEGP_DisposeStream");
    }
    void* latest = make();
    EXPECT_TRUE(handles.dispose(latest, sim::HandleKind::Stream, "AEGP_DisposeStream"));
    // This address is 0x10 past the latest handle, and the table never gave it out.
    const auto never = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(latest) + 0x10);
    // All three are refused but told apart: the first as long since ended, the latest as ended by
    // name, and the third as unknown.
    for (void* handle : {first, latest, never}) {
        EXPECT_EQ(handles.get<int>(handle, sim::HandleKind::Stream, "AEGP_GetStreamType"), nullptr);
    }
    // Disposing the long-ended handle again is refused with a hint at double disposal.
    EXPECT_FALSE(handles.dispose(first, sim::HandleKind::Stream, "AEGP_DisposeStream"));
    EXPECT_THAT(handles.problems(),
                ElementsAre("AEGP_GetStreamType was given a handle that has long since ended",
                            "AEGP_GetStreamType was given a stream (Position) that has already ended",
                            "AEGP_GetStreamType was given an unknown stream",
                            "AEGP_DisposeStream was given a handle that has long since ended (disposed twice?)"));

    // The memory state keeps the same rule. A freed block is refused as a double free, and an
    // address it never handed out is unknown.
    sim::MemoryState memory;
    const AEGP_MemHandle block = memory.allocate("block", 4, true);
    EXPECT_EQ(memory.free(block), A_Err_NONE);
    EXPECT_NE(memory.free(block), A_Err_NONE);
    EXPECT_NE(memory.free(reinterpret_cast<AEGP_MemHandle>(reinterpret_cast<uintptr_t>(block) + 0x10)), A_Err_NONE);
    EXPECT_THAT(memory.problems(),
                ElementsAre("double free (already freed handle)", "free (unknown handle)"));
}

// Frame after frame in one process, the journal and the suite events hold the calls from the
// latest render call on, not every call so far: they stop growing, while the counts still
// reach back to the start.
class LongRenderTest : public qftest::LoadedModuleFixture {
protected:
    void SetUp() override { start(); }
};

TEST_F(LongRenderTest, TheJournalHoldsTheLatestRenderCallAndCountsEveryCall) {
    // A 4 by 4 red solid is used as a 3D layer in an 8 by 8 comp, so each render makes host calls
    // to journal.
    sim::SceneBuilder scene;
    scene.solid("Card", 4, 4, {1, 0, 0, 1});
    scene.comp("Main", 8, 8).layer("Card").source("Card").threeD();
    simulator.setProject(scene.project());
    size_t callsHeld = 0, eventsHeld = 0;
    sim::RenderOutcome latest;
    for (int frame = 1; frame <= 5; ++frame) {
        latest = simulator.render({});
        ASSERT_EQ(latest.result, A_Err_NONE);
        // Sizes are captured after frame 2 and must be unchanged after frame 5, so the journal and
        // suite events stop growing from frame to frame.
        if (frame == 2) {
            callsHeld = host().calls.entries().size();
            eventsHeld = host().suites.events().size();
        }
    }
    EXPECT_GT(callsHeld, 10u);
    EXPECT_EQ(host().calls.entries().size(), callsHeld);
    EXPECT_EQ(host().suites.events().size(), eventsHeld);

    std::set<std::string> renderCallers;
    for (const auto& entry : host().calls.entries()) {
        // This is a starts-with test on the caller name. Only the latest frame's render caller may
        // remain in the journal.
        if (entry.caller.rfind("render ", 0) == 0) renderCallers.insert(entry.caller);
    }
    EXPECT_THAT(renderCallers, ElementsAre(latest.caller));
    // The per-function count still covers all five frames even though older entries are gone.
    EXPECT_EQ(host().calls.count("AEGP_GetCompToRender"), 5);
    // With the same acquisitions in each frame, the total over all frames is five times the latest
    // caller's share.
    EXPECT_EQ(host().suites.acquisitions("AEGP Canvas Suite"),
              5 * host().suites.acquisitions("AEGP Canvas Suite", latest.caller));
}

class CompanionCallbackTest : public qftest::LoadedModuleFixture {
protected:
    void SetUp() override { start(); }
};

// A reply that runs a host command: the module's command hook is called from inside the
// script that the idle drain runs.
TEST_F(CompanionCallbackTest, AReplyCanRunAHostCommandInsideTheCall) {
    // The reply runs undo through app.executeCommand, so the module's command hook runs while the
    // companion call is still in progress.
    companion().setReplyFunction("enqueueEffectActions",
                                 "function () { app.executeCommand(" + std::to_string(sim::kCommandUndo) +
                                     "); return ''; }");
    // The idle drain calls enqueueEffectActions, and its reply triggers the command.
    simulator.idle();
    ASSERT_EQ(host().commandHookResults.size(), 1u);
    EXPECT_EQ(host().commandHookResults[0].command, sim::kCommandUndo);
    EXPECT_THAT(host().performedCommands, ElementsAre(sim::kCommandUndo));
}

TEST_F(CompanionCallbackTest, AReplyCanRunTheIdleHooksInsideTheCall) {
    // The reply runs the host's idle hooks from inside the script call.
    companion().setReplyFunction("beginLayerCommand", "function () { SimulatedHost.runIdle(); return '0'; }");
    simulator.idle();  // learns the command ids
    // Clears the companion's recorded calls, so only the calls made by the command are counted.
    companion().clearCalls();
    EXPECT_TRUE(simulator.command(sim::kCommandDuplicate));
    EXPECT_EQ(companion().callsOf("beginLayerCommand").size(), 1u);
    std::vector<std::string> idleCallers;
    // Entries for AEGP_GetRenderQueueState serve here as markers of idle runs, told apart by
    // caller.
    for (const auto& entry : host().calls.entries()) {
        if (entry.function == "AEGP_GetRenderQueueState") idleCallers.push_back(entry.caller);
    }
    EXPECT_THAT(idleCallers, ElementsAre("idle", "idle")) << "one idle call before, one from the reply";
}

}  // namespace
