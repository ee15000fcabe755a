// The renderer's objects outlive every frame and go with the module. When the host quits
// without unloading the module first, that happens while the process ends, and releasing
// Direct3D objects then can hang the process for good.
#include <gtest/gtest.h>

#include "simulator/facade/Simulator.h"
#include "support/ProgramRun.h"

namespace {

TEST(ProcessExit, AProgramThatRenderedThroughALibraryEnds) {
    // It draws and ends within a few seconds; a hang at exit never ends.
    const qftest::ProgramRun run =
        qftest::runProgram(sim::builtModuleFile().parent_path() / "render_then_exit.exe", {}, 60'000);
    EXPECT_TRUE(run.ended) << "still running a minute after it started";
    EXPECT_EQ(run.exitCode, 0u) << run.output;
}

}  // namespace
