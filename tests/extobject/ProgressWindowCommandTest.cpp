// `qfsim progress-window`: the window as the stand-in script shows it, and its screenshot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ProgressWindowCommand.h"
#include "assets/ImageDecoder.h"
#include "support/TempFolder.h"

namespace {

using ::testing::HasSubstr;

TEST(ProgressWindowCommandTest, ShowsUpdatesAndClosesTheWindowAndSavesItsScreenshot) {
    qftest::TempFolder folder;
    const std::filesystem::path png = folder / "progress.png";
    std::ostringstream out;
    ASSERT_EQ(sim::progressWindowCommand({png.wstring()}, out), 0) << out.str();
    const std::string printed = out.str();
    EXPECT_THAT(printed, HasSubstr("window \"Kivo Drift - Allocate objects\" at 523,413, 434 x 174, topmost"));
    EXPECT_THAT(printed, HasSubstr("label \"0 / 12 editable objects\", bar 0 in 0..12"));
    EXPECT_THAT(printed, HasSubstr("label \"5 / 12 editable objects\", bar 5 in 0..12, \"Cancel\" enabled"));
    EXPECT_THAT(printed, HasSubstr("window closed"));

    std::ifstream file(png, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const qf::Rgba8Pixels shot = qf::decodeRgba8(bytes);
    EXPECT_EQ(shot.width, 434u);
    EXPECT_EQ(shot.height, 174u);
    ASSERT_EQ(shot.rgba.size(), size_t{434} * 174 * 4);
    const auto colourAt = [&](size_t x, size_t y) {
        const uint8_t* p = &shot.rgba[(y * shot.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    constexpr std::array<int, 3> background{35, 35, 38};
    constexpr std::array<int, 3> text{220, 222, 225};
    // Below the bar, left of the button: the window's own dark background; the label's
    // free end, past its text, is painted the same.
    EXPECT_EQ(colourAt(10, 150), background);
    EXPECT_EQ(colourAt(390, 50), background);
    // The label's text is drawn in its light colour.
    int textPixels = 0;
    for (size_t y = 30; y < 75; ++y) {
        for (size_t x = 20; x < 250; ++x) textPixels += colourAt(x, y) == text ? 1 : 0;
    }
    EXPECT_GT(textPixels, 20);
}

}  // namespace
