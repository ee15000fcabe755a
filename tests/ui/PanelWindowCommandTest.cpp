// `qfsim panel`: the workspace panel opened from the Window menu, filled from the stand-in
// script's panel data, and its screenshot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "PanelWindowCommand.h"
#include "assets/ImageDecoder.h"
#include "support/TempFolder.h"

namespace {

using ::testing::HasSubstr;

// How many pixels of the screenshot have each colour.
std::map<std::array<int, 3>, size_t> colourCounts(const std::filesystem::path& png) {
    // The whole PNG is read into memory as bytes and decoded into 8-bit RGBA.
    std::ifstream file(png, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const qf::Rgba8Pixels shot = qf::decodeRgba8(bytes);
    std::map<std::array<int, 3>, size_t> counts;
    // Steps four bytes per pixel and counts only red, green and blue, so alpha does not split a
    // colour's count; the `i + 3` bound stops before an incomplete last pixel.
    for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4) {
        ++counts[{shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]}];
    }
    return counts;
}

TEST(PanelWindowCommandTest, ShowsThePanelFilledFromTheScriptsDataAndSavesItsScreenshot) {
    // The same command runs once floating and once docked, each in a fresh temporary folder, so
    // the second run cannot find the first run's screenshot.
    for (const bool docked : {false, true}) {
        SCOPED_TRACE(docked ? "docked" : "floating");
        qftest::TempFolder folder;
        const std::filesystem::path png = folder / "panel.png";
        std::ostringstream out;
        std::vector<std::wstring> arguments{png.wstring()};
        if (docked) arguments.push_back(L"--docked");
        // Exit code 0 means success; the printed text is attached so a failure shows what the
        // command wrote.
        ASSERT_EQ(sim::panelWindowCommand(arguments, out), 0) << out.str();

        const std::string printed = out.str();
        EXPECT_THAT(printed, HasSubstr("Window > Kivo Drift\n"));
        EXPECT_THAT(printed, HasSubstr(docked ? "panel \"Kivo Drift\" docked" : "panel \"Kivo Drift\" floating"));
        EXPECT_THAT(printed, HasSubstr("sources: Title card | [Logo \u2014 variants] | Lower third\n"));
        EXPECT_THAT(printed, HasSubstr("objects: Repeat 1 \u00b7 clone 1 | [Repeat 1 \u00b7 clone 2] | "
                                       "Repeat 1 \u00b7 clone 3\n"));
        EXPECT_THAT(printed, HasSubstr("layout \"Radial\", count \"24\", pool \"32\", spacing \"150\" \"0\" \"40\"\n"));
        EXPECT_THAT(printed, HasSubstr("source \"Children / variants\", \"Seeded random\", geometry "
                                       "\"Sphere\", quality \"Final\"\n"));
        EXPECT_THAT(printed, HasSubstr("status \"Repeat 1 \u2014 24 clones on a radial layout\"\n"));

        // The dark background fills most of the panel, the edit boxes are darker fields, and
        // the labels are drawn in their light colour.
        const auto counts = colourCounts(png);
        size_t total = 0;
        for (const auto& [colour, count] : counts) total += count;
        // The `count` check avoids `at` throwing for a colour that never appears. The background
        // shade must cover more than a quarter of all pixels.
        EXPECT_GT(counts.count({35, 35, 35}) ? counts.at({35, 35, 35}) : 0, total / 4);
        EXPECT_GT(counts.count({49, 49, 49}) ? counts.at({49, 49, 49}) : 0, 2000u);
        EXPECT_GT(counts.count({225, 225, 225}) ? counts.at({225, 225, 225}) : 0, 20u);
    }
}

TEST(PanelWindowCommandTest, RefusesUnknownArguments) {
    std::ostringstream out;
    // Two screenshot paths, or any flag other than `--docked`, give exit code 2 with the usage
    // line.
    EXPECT_EQ(sim::panelWindowCommand({L"a.png", L"b.png"}, out), 2);
    EXPECT_EQ(sim::panelWindowCommand({L"--floating"}, out), 2);
    EXPECT_THAT(out.str(), HasSubstr("usage: qfsim panel [screenshot.png] [--docked]"));
}

}  // namespace
