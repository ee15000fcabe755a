// qfsim strips: the three effects' title strips drawn by the module and painted for a person.
#include <fstream>
#include <iterator>
#include <sstream>

#include "StripsCommand.h"
#include "assets/ImageDecoder.h"
#include "support/ModuleFixture.h"
#include "support/TempFolder.h"

namespace {

using ::testing::HasSubstr;

TEST(StripsCommandTest, PaintsOneStripPerEffect) {
    qftest::TempFolder folder;
    std::ostringstream out;
    // The arguments are the output folder and the strip width; 0 means success, and the command's
    // output is printed if it fails.
    ASSERT_EQ(sim::stripsCommand({folder.path().wstring(), L"280"}, out), 0) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("\"Repeat\""));
    EXPECT_THAT(out.str(), HasSubstr("\"Variation Modifier\""));
    EXPECT_THAT(out.str(), HasSubstr("\"Sweep Zone\""));
    EXPECT_THAT(out.str(), HasSubstr("\"Sprites\""));
    // One PNG per effect, named after its role, each decoded back to check size and ink.
    for (const char* name : {"controller.png", "modifier.png", "zone.png"}) {
        SCOPED_TRACE(name);
        std::ifstream file(folder / name, std::ios::binary);
        const qf::Rgba8Pixels image =
            qf::decodeRgba8(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
        ASSERT_EQ(image.width, 280u);
        // The width follows the argument; the height is 56 at this width.
        ASSERT_EQ(image.height, 56u);
        // The accent ink of the icon, inside the icon's area.
        int accent = 0;
        for (uint32_t y = 6; y < 40; ++y) {
            for (uint32_t x = 6; x < 36; ++x) {
                // Four bytes per RGBA pixel, row by row: x 6, y 6 gives byte (6 × 280 + 6) × 4 =
                // 6744.
                const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
                // Only an exact RGB match counts; alpha is not compared. The 30 by 34 box holds
                // 1020 pixels, of which more than 20 must match.
                accent += p[0] == 0x29 && p[1] == 0xAB && p[2] == 0xE0;
            }
        }
        EXPECT_GT(accent, 20);
    }
}

TEST(StripsCommandTest, RefusesAMissingFolderOrAWidthOutOfRange) {
    std::ostringstream out;
    // Both an empty argument list and a width of 0 give exit code 2.
    EXPECT_EQ(sim::stripsCommand({}, out), 2);
    EXPECT_EQ(sim::stripsCommand({L"C:\\strips", L"0"}, out), 2);
}

}  // namespace
