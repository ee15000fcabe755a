// qfsim's render command: the demo scene kept in the repo drawn by the module to a PNG, and a
// frame that fails told as the user would see it.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AssetTestSupport.h"
#include "RenderCommand.h"
#include "simulator/images/ImageFile.h"
#include "support/ModuleFixture.h"

namespace {

using ::testing::HasSubstr;

const std::filesystem::path demoFolder = std::filesystem::path(QF_SOURCE_DIR) / "demo";

// The demo scene with every light's shadows switched off, beside the demo's own files.
std::filesystem::path withoutShadows(const qf::test::TempFolder& folder) {
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(qftest::readFile(demoFolder / "ring.json"));
    for (auto& item : scene["items"]) {
        if (item.contains("layers")) {
            for (auto& layer : item["layers"]) {
                if (layer.contains("light")) layer["light"]["castsShadows"] = 0;
            }
        }
    }
    for (const char* file : {"badge.png", "gem.obj", "gem.mtl"}) std::filesystem::copy(demoFolder / file, folder / file);
    qf::test::writeFile(folder / "ring.json", scene.dump());
    return folder / "ring.json";
}

// Pixels whose colour is clearly of one hue family, and how dark the floor is on average.
struct Census {
    int orange = 0, purple = 0, green = 0, gold = 0, blue = 0, cyan = 0, opaque = 0;
    double brightness = 0;
};

Census census(const sim::Image& image) {
    Census c;
    for (const sim::Color& p : image.pixels) {
        if (p.alpha < 0.5f) continue;
        ++c.opaque;
        c.brightness += p.red + p.green + p.blue;
        if (p.red > 0.7f && p.green < 0.5f && p.blue < 0.35f) ++c.orange;
        if (p.blue > 0.6f && p.red > 0.3f && p.green < 0.45f) ++c.purple;
        if (p.green > 0.5f && p.red < 0.3f && p.blue < p.green * 0.7f) ++c.green;
        if (p.red > 0.7f && p.green > 0.45f && p.blue < 0.3f) ++c.gold;
        if (p.blue > 0.6f && p.red < 0.25f && p.green < 0.6f) ++c.blue;
        if (p.blue > p.green && p.green > 0.6f && p.red < 0.35f) ++c.cyan;
    }
    return c;
}

TEST(RenderCommandTest, TheDemoShowsEveryKindOfCloneLitTintedAndCastingShadows) {
    qf::test::TempFolder folder;
    std::ostringstream out;
    ASSERT_EQ(sim::renderCommand({(demoFolder / "ring.json").wstring(), (folder / "ring.png").wstring(), L"Main"}, out),
              0)
        << out.str();
    EXPECT_THAT(out.str(), HasSubstr("rendered 1280x720 from 52 layer contexts into "));
    const Census lit = census(sim::decodeImageFile(folder / "ring.png"));
    EXPECT_GT(lit.opaque, 1280 * 720 / 2) << "the floor fills most of the frame";
    // Each source shows in its own colour: the torus, sphere, cube, model and artwork.
    for (const auto& [name, count] : {std::pair{"orange torus", lit.orange}, {"purple sphere", lit.purple},
                                      {"green cube", lit.green}, {"gold model", lit.gold}, {"blue artwork", lit.blue}}) {
        EXPECT_GT(count, 2000) << name;
    }
    EXPECT_GT(lit.cyan, 2000) << "the modifier tints the clones within its spherical zone toward cyan";

    std::ostringstream shadowless;
    ASSERT_EQ(sim::renderCommand({withoutShadows(folder).wstring(), (folder / "flat.png").wstring(), L"Main"},
                                 shadowless),
              0);
    const Census flat = census(sim::decodeImageFile(folder / "flat.png"));
    EXPECT_LT(lit.brightness, flat.brightness * 0.97) << "the shadows darken the floor visibly";
}

TEST(RenderCommandTest, AFailingFrameTellsWhatTheUserSeesAndWritesNothing) {
    struct Case {
        const char* what;
        std::string scene;
        std::string told;
    };
    const Case cases[] = {
        {"a message the renderer showed",
         R"({"items": [{"comp": "Main", "width": 8, "height": 8, "layers": [)"
         R"({"name": "Sky", "type": "light", "light": {"type": "environment"}}]}]})",
         "the renderer showed: Kivo Drift uses parallel, point, spot and ambient lights. "
         "Environment lights are unsupported.\n"},
        // Five bytes where the renderer saves sixteen: its instance set-up refuses them.
        {"the code of a failed instance set-up",
         R"({"items": [{"comp": "Main", "width": 8, "height": 8}], "rendererSettings": {"Main": "5146523101"}})",
         "the frame failed with error 1 in instance set-up 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qf::test::TempFolder folder;
        qf::test::writeFile(folder / "scene.json", c.scene);
        std::ostringstream out;
        EXPECT_EQ(sim::renderCommand({(folder / "scene.json").wstring(), (folder / "frame.png").wstring()}, out), 1);
        EXPECT_EQ(out.str(), c.told);
        EXPECT_FALSE(std::filesystem::exists(folder / "frame.png"));
    }
    std::ostringstream usage;
    EXPECT_EQ(sim::renderCommand({L"only-a-scene.json"}, usage), 2);
}

}  // namespace
