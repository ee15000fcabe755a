#pragma once
// The module DLL loaded by the simulated host, for the host's effect commands. Every test
// ends by checking that the module left nothing behind and broke none of the host's rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "simulator/facade/Simulator.h"
#include "simulator/effects/EffectInstance.h"
#include "simulator/project/SceneBuilder.h"

namespace qftest {

inline constexpr const char* kControllerMatchName = "Tarnveld.Quillform.Controller";
inline constexpr const char* kModifierMatchName = "Tarnveld.Quillform.Effector";
inline constexpr const char* kZoneMatchName = "Tarnveld.Quillform.Field";

inline constexpr const char* kNeedsPrecomp =
    "Kivo Drift needs a precomposition. Precompose your artwork, then apply Kivo Drift to that "
    "precomp layer.";

class EffectFixture : public ::testing::Test {
protected:
    EffectFixture() { simulator.load(); }
    ~EffectFixture() override {
        simulator.closeProject();
        EXPECT_THAT(simulator.hygieneProblems(), ::testing::IsEmpty());
    }

    sim::HostState& host() { return simulator.host(); }
    sim::CompanionScript& companion() { return simulator.companion(); }
    sim::EffectPlugin& setUp(const char* matchName) { return host().effects.setUp(matchName); }
    sim::EffectInstance& instance(size_t n) { return host().effects.instance(n); }

    // The general plug-in started as the host starts it, with its main window.
    void startModule() {
        simulator.showMainWindow();
        ASSERT_EQ(simulator.startUp(), A_Err_NONE);
    }

    // A project whose composition "Main" holds the layers a test adds; "Artwork" is a
    // composition a precomposition layer shows.
    struct Scene {
        Scene() : main((scene.comp("Artwork", 100, 100), scene.comp("Main", 640, 360))) {}
        sim::SceneBuilder scene;
        sim::CompBuilder main;
        sim::LayerBuilder precomp(const std::string& name) { return main.layer(name).source("Artwork"); }
    };
    void open(const Scene& scene) { simulator.setProject(scene.scene.project()); }

    // The actions the next idle call hands to the companion script, as JSON text ("[]" when
    // it hands over none).
    std::string drainedActions() {
        companion().clearCalls();
        simulator.idle();
        const auto calls = companion().callsOf("enqueueEffectActions");
        return calls.empty() ? "[]" : calls.back().args.at(0).dump();
    }

    // The companion script's Quillform.effectAction calls so far, as JSON text.
    std::vector<std::string> effectActions() {
        std::vector<std::string> out;
        for (const auto& call : companion().callsOf("effectAction")) out.push_back(call.args.dump());
        return out;
    }

    // Runs `command` twice, the second time to count its host calls (the first may change
    // what later runs do, as hiding parameters does), then once with each of them failing in
    // turn. Each failure is the command's result (516 for a suite that can't be had), but for
    // the functions in `ignorable`, which only give something back; nothing taken from the
    // host is left behind. Returns the ignorable functions that did fail.
    std::set<std::string> failEachHostCallInTurn(const std::function<PF_Err()>& command,
                                                 const std::set<std::string>& ignorable) {
        constexpr A_Err kInjected = 7171;
        EXPECT_EQ(command(), PF_Err_NONE);
        const int start = host().faults.hostCallCount();
        EXPECT_EQ(command(), PF_Err_NONE);
        const int calls = host().faults.hostCallCount() - start;
        std::set<std::string> ignored;
        for (int k = 1; k <= calls; ++k) {
            SCOPED_TRACE(k);
            host().faults.clear();
            const size_t journalStart = host().calls.entries().size();
            host().faults.failHostCall(k, kInjected);
            const PF_Err result = command();
            std::string failed;
            const auto entries = host().calls.entries();
            for (size_t i = journalStart; i < entries.size(); ++i) {
                if (entries[i].result == kInjected) failed = entries[i].function;
            }
            EXPECT_FALSE(failed.empty());
            if (ignorable.count(failed) != 0) {
                EXPECT_EQ(result, PF_Err_NONE) << failed;
                ignored.insert(failed);
            } else {
                EXPECT_EQ(result, failed == "AcquireSuite" ? PF_Err_BAD_CALLBACK_PARAM : kInjected)
                    << failed;
            }
            EXPECT_THAT(host().handles.leaks(), ::testing::IsEmpty()) << failed;
            EXPECT_THAT(host().memory.live(), ::testing::IsEmpty()) << failed;
            EXPECT_THAT(host().suites.unreleased(), ::testing::IsEmpty()) << failed;
        }
        host().faults.clear();
        return ignored;
    }

    // Suite acquisitions and releases so far, as "+name version" and "-name version".
    std::vector<std::string> suiteEvents() {
        std::vector<std::string> events;
        for (const auto& e : host().suites.events()) {
            events.push_back((e.acquire ? "+" : "-") + e.name + " " + std::to_string(e.version));
        }
        return events;
    }

    sim::Simulator simulator;
};

}  // namespace qftest
