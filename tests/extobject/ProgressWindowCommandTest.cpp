// `qfsim progress-window`: the window as the stand-in script shows it, and its screenshot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    // Below the label, left of the bar: the window's own dark background.
    const size_t at = (static_cast<size_t>(150) * shot.width + 10) * 4;
    ASSERT_LT(at + 2, shot.rgba.size());
    EXPECT_EQ(shot.rgba[at], 35);
    EXPECT_EQ(shot.rgba[at + 1], 35);
    EXPECT_EQ(shot.rgba[at + 2], 38);
}

}  // namespace
