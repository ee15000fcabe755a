#pragma once
// The module DLL loaded by the simulated host, for the host's effect commands. Every test
// ends by checking that the module left nothing behind and broke none of the host's rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/Simulator.h"
#include "simulator/effects/EffectInstance.h"

namespace qftest {

inline constexpr const char* kControllerMatchName = "Tarnveld.Quillform.Controller";
inline constexpr const char* kModifierMatchName = "Tarnveld.Quillform.Effector";
inline constexpr const char* kZoneMatchName = "Tarnveld.Quillform.Field";

class EffectFixture : public ::testing::Test {
protected:
    EffectFixture() { simulator.load(); }
    ~EffectFixture() override {
        EXPECT_THAT(simulator.hygieneProblems(), ::testing::IsEmpty());
    }

    sim::HostState& host() { return simulator.host(); }
    sim::EffectPlugin& setUp(const char* matchName) { return host().effects.setUp(matchName); }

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
