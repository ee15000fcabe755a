// Pixels between the host's buffers (alpha first, three depths, padded rows) and the
// module's float rows.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hostapi/pf_pixel.h"
#include "render/HostPixels.h"

namespace {

// Host 8-bit pixels are alpha, red, green, blue. {255, 0, 128, 255} reads as {0, 128/255, 1, 1}.
// The 0xEE bytes after each pixel are skipped by the 8-byte row stride.
TEST(HostPixels, ChannelsAreReadAsAFractionOfFullScaleInRedGreenBlueAlphaOrder) {
    // Two rows of one pixel, eight bytes apart.
    std::vector<uint8_t> rows8(16, 0xEE);
    const PF_Pixel8 first{255, 0, 128, 255}, second{51, 255, 0, 0};
    std::memcpy(rows8.data(), &first, 4);
    std::memcpy(rows8.data() + 8, &second, 4);
    const std::vector<float> read8 = qf::rgbaFromHost(rows8.data(), 8, AEGP_WorldType_8, 1, 2);
    EXPECT_EQ(read8, (std::vector<float>{0, 128 / 255.0f, 1, 1, 1, 0, 0, 51 / 255.0f}));
    EXPECT_NEAR(read8[1], 0.50196f, 1e-5f);

    // At 16 bits, 32768 is full scale: alpha 32768 gives 1, red 16384 gives 0.5, and blue 40000
    // stays above 1.
    const PF_Pixel16 deep{32768, 16384, 0, 40000};
    const std::vector<float> read16 = qf::rgbaFromHost(&deep, sizeof deep, AEGP_WorldType_16, 1, 1);
    EXPECT_EQ(read16, (std::vector<float>{0.5f, 0, 40000 / 32768.0f, 1}));

    // Float pixels are only reordered, never scaled or clamped.
    const PF_PixelFloat wide{2, -1, 0.5f, 7};
    EXPECT_EQ(qf::rgbaFromHost(&wide, sizeof wide, AEGP_WorldType_32, 1, 1), (std::vector<float>{-1, 0.5f, 7, 2}));
}

TEST(HostPixels, PremultipliedColourIsWrittenStraightClampedOnlyInIntegerDepths) {
    // Three premultiplied pixels. The first, divided by its alpha 0.5, gives straight 0.5, 1, 0,
    // which is 128, 255, 0 in bytes. The third is 3, -1, 0.5 at alpha 1.
    const std::vector<float> premultiplied{0.25f, 0.5f, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0, 3, -1, 0.5f, 1};
    std::vector<uint8_t> rows8(2 * 16, 0xEE);  // one row of three pixels, 16 bytes apart
    qf::writeStraightToHost(premultiplied, 3, 1, AEGP_WorldType_8, rows8.data(), 16);
    const auto* p8 = reinterpret_cast<const PF_Pixel8*>(rows8.data());
    EXPECT_EQ((std::vector<int>{p8[0].alpha, p8[0].red, p8[0].green, p8[0].blue}), (std::vector<int>{128, 128, 255, 0}));
    EXPECT_EQ((std::vector<int>{p8[1].alpha, p8[1].red, p8[1].green, p8[1].blue}), (std::vector<int>{0, 0, 0, 0}))
        << "no alpha: black";
    EXPECT_EQ((std::vector<int>{p8[2].alpha, p8[2].red, p8[2].green, p8[2].blue}), (std::vector<int>{255, 255, 0, 128}));
    // Three pixels fill 12 bytes of the 16-byte row; bytes 12 to 15 are padding.
    EXPECT_EQ(rows8[12], 0xEE) << "the row's padding is left alone";

    PF_Pixel16 p16[3]{};
    qf::writeStraightToHost(premultiplied, 3, 1, AEGP_WorldType_16, p16, sizeof p16);
    // Alpha 0.5 is 16384, green 1 is full-scale 32768, and the third pixel's red 3 clamps to
    // 32768.
    EXPECT_EQ(p16[0].alpha, 16384);
    EXPECT_EQ(p16[0].green, 32768);
    EXPECT_EQ(p16[2].red, 32768);

    PF_PixelFloat p32[3]{};
    qf::writeStraightToHost(premultiplied, 3, 1, AEGP_WorldType_32, p32, sizeof p32);
    EXPECT_EQ(p32[2].red, 3.0f) << "float keeps values above 1";
    EXPECT_EQ(p32[2].green, -1.0f) << "and below 0";
    EXPECT_EQ(p32[0].green, 1.0f);
}

}  // namespace
