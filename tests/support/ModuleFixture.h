#pragma once
// The module's code linked into the test, answered by a simulated host: the module's
// globals point at the simulator as EntryPointFunc would have set them, every other global as
// at load. Every test ends by checking that the module released what it acquired.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "extobject/HostMainWindow.h"
#include "host/ModuleGlobals.h"
#include "simulator/facade/Simulator.h"

namespace qftest {

// Puts every global the module keeps back to how a freshly loaded module has it.
inline void resetModuleGlobals() {
    qf::basicSuite = nullptr;
    qf::pluginId = 0;
    qf::pluginFolder.clear();
    qf::qaFolder.clear();
    {
        std::lock_guard lock(qf::pendingActionsMutex);
        qf::pendingActions.clear();
    }
    qf::undoRedoSeen = false;
    qf::undoRedoCount = 0;
    qf::performingEffectAction = false;
    qf::layerCommandActive = false;
    qf::drainActive = false;
    qf::lastDrainTick = 0;
    qf::duplicateCommandId = 0;
    qf::clearCommandId = 0;
    qf::userPluginPathWritten = false;
    qf::publishMainWindow(nullptr);
}

class ModuleFixture : public ::testing::Test {
protected:
    ModuleFixture() {
        resetModuleGlobals();
        qf::basicSuite = simulator.basicSuite();
        qf::pluginId = sim::kModulePluginId;
        qf::pluginFolder = sim::standInScriptFile().parent_path();
    }

    ~ModuleFixture() override {
        EXPECT_THAT(simulator.hygieneProblems(), ::testing::IsEmpty());
        resetModuleGlobals();
    }

    sim::HostState& host() { return simulator.host(); }
    sim::CompanionScript& companion() { return simulator.companion(); }

    sim::Simulator simulator;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The messages of "host.log", without their tick counts and line ends (the log is a text
// file, so each line ends in CR LF).
inline std::vector<std::string> logMessages(const std::filesystem::path& qaFolder) {
    std::istringstream log(readFile(qaFolder / "host.log"));
    std::vector<std::string> messages;
    for (std::string line; std::getline(log, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t blank = line.find(' ');
        messages.push_back(blank == std::string::npos ? "<no tick: " + line + ">"
                                                      : line.substr(blank + 1));
    }
    return messages;
}

}  // namespace qftest
