#pragma once
// The module DLL loaded by the simulated host, rendering compositions of projects built in
// the test, with footage written into a folder of the test's own.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "simulator/project/SceneBuilder.h"
#include "simulator/project/ScriptScene.h"
#include "simulator/render/ImageFile.h"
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

    TempFolder footage{L"footage"};
};

// A colour as 8-bit red, green, blue, alpha, rounded.
inline Rgba8 bytesOf(const sim::Color& c) {
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha)};
}

}  // namespace qftest
