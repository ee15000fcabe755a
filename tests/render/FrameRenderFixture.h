#pragma once
// The module DLL loaded by the simulated host, rendering compositions of projects built in
// the test, with footage written into a folder of the test's own.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "simulator/project/SceneBuilder.h"
#include "simulator/project/ScriptScene.h"
#include "simulator/images/ImageFile.h"
#include "support/FaultSweep.h"
#include "support/LoadedModuleFixture.h"

namespace qftest {

using Rgba8 = std::array<uint8_t, 4>;

class FrameRenderFixture : public LoadedModuleFixture {
protected:
    void open(const sim::SceneBuilder& scene) { simulator.setProject(scene.project(), footage.path()); }

    sim::RenderOutcome renderFrame(const std::string& comp = {}, A_Time time = {0, 1},
                                   AEGP_WorldType depth = AEGP_WorldType_8) {
        sim::RenderRequest request;
        request.comp = comp;
        request.time = time;
        request.depth = depth;
        return simulator.render(request);
    }

    // A PNG of straight 8-bit RGBA in the footage folder, each pixel from `pixel`.
    void writeFootage(const std::string& file, int width, int height, const std::function<Rgba8(int, int)>& pixel) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba8 p = pixel(x, y);
                rgba.insert(rgba.end(), p.begin(), p.end());
            }
        }
        const std::vector<uint8_t> png = sim::encodeImage(width, height, rgba);
        std::ofstream out(footage / file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // The messages the module showed the user during a render call.
    std::vector<std::string> shown(const sim::RenderOutcome& outcome) {
        std::vector<std::string> out;
        for (const sim::RendererMessage& m : simulator.renderer().messages()) {
            if (m.caller == outcome.caller) out.push_back(m.message);
        }
        return out;
    }

    // The log lines that begin with `prefix`.
    std::vector<std::string> logLines(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& line : log()) {
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        }
        return out;
    }

    // Renders `comp` once for its host calls, then again with each of them failing in turn:
    // every failure fails the frame with the host's code (or 1, for a suite it could not
    // get) and leaves the destination as the host gave it, or is passed over and changes
    // nothing; none leaves anything behind. Each render sets the composition's renderer
    // instance up and the close sets it down, so that what is left behind is the frame's alone.
    void sweepEveryHostCall(const std::string& comp) {
        using ::testing::ElementsAre;
        using ::testing::IsEmpty;
        using ::testing::StartsWith;
        const int first = host().faults.hostCallCount();
        const sim::RenderOutcome good = renderFrame(comp);
        simulator.closeProject();
        ASSERT_EQ(good.result, A_Err_NONE);
        const int calls = host().faults.hostCallCount() - first;
        ASSERT_GT(calls, 100);
        for (int k = 1; k <= calls; ++k) {
            SCOPED_TRACE("failing host call " + std::to_string(k) + " of " + std::to_string(calls));
            host().faults.clear();
            host().faults.failHostCall(k, 4321);
            const sim::RenderOutcome outcome = renderFrame(comp);
            simulator.closeProject();
            if (outcome.setup != A_Err_NONE || outcome.result != A_Err_NONE) {
                EXPECT_TRUE(outcome.setup != A_Err_NONE || outcome.result == 4321 || outcome.result == 1)
                    << outcome.result;
                EXPECT_EQ(outcome.destination.bytes, std::vector<uint8_t>(outcome.destination.bytes.size(), 0));
            } else {
                EXPECT_EQ(outcome.destination.bytes, good.destination.bytes) << "a failure passed over changes nothing";
            }
            const std::string call = injectedCall(simulator, 4321);
            SCOPED_TRACE(call);
            std::vector<std::string> problems = simulator.hygieneProblems();
            if (leavesTextWithHost(call) && !problems.empty()) {
                ASSERT_THAT(problems, ElementsAre(StartsWith("memory handle not freed: ")));
                for (AEGP_MemHandle handle : host().memory.liveHandles()) host().memory.free(handle);
                problems = simulator.hygieneProblems();
            }
            EXPECT_THAT(problems, IsEmpty());
            if (!problems.empty()) break;
        }
        host().faults.clear();
    }

    TempFolder footage{L"footage"};
};

// A colour as 8-bit red, green, blue, alpha, rounded.
inline Rgba8 bytesOf(const sim::Color& c) {
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha)};
}

}  // namespace qftest
