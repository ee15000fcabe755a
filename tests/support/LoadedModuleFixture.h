#pragma once
// The module DLL loaded and started by the simulated host, with a main window, optionally
// in QA mode (the QA folder is read at start-up).
#include <windows.h>

#include "support/ModuleFixture.h"
#include "support/TempFolder.h"

namespace qftest {

class LoadedModuleFixture : public ::testing::Test {
protected:
    ~LoadedModuleFixture() override {
        SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", nullptr);
        simulator.closeProject();  // the renderer's instances are set down, as at the host's exit
        EXPECT_THAT(simulator.hygieneProblems(), ::testing::IsEmpty());
    }

    void start(bool qaMode = false, const std::filesystem::path& moduleFile = sim::builtModuleFile()) {
        if (qaMode) SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", qa.path().c_str());
        simulator.showMainWindow();
        simulator.load(moduleFile);
        ASSERT_EQ(simulator.startUp(), A_Err_NONE);
    }

    sim::HostState& host() { return simulator.host(); }
    sim::CompanionScript& companion() { return simulator.companion(); }
    std::vector<std::string> log() { return logMessages(qa.path()); }

    // The arguments of every Quillform.enqueueEffectActions call so far, as JSON text.
    std::vector<std::string> drains() {
        std::vector<std::string> out;
        for (const auto& call : companion().callsOf("enqueueEffectActions")) out.push_back(call.args.dump());
        return out;
    }

    TempFolder qa{L"qa"};
    sim::Simulator simulator;
};

}  // namespace qftest
