#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "AssetTestSupport.h"
#include "assets/AssetKey.h"
#include "assets/ImageCache.h"
#include "assets/ImageDecoder.h"

namespace qf {
namespace {

using test::encodeImage;
using test::errorOf;
using test::ImageFormat;
using test::solidRgba;
using test::TempFolder;
using test::writeFile;

float expectedLinear(uint8_t byte) {
    const float v = byte / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

TEST(DecodeImage, ConvertsColourFromSrgbButNeverAlpha) {
    const std::vector<uint8_t> rgba = {10, 128, 255, 64, 0, 11, 200, 255};
    const auto png = encodeImage(2, 1, rgba);

    const auto linear = decodeImage(png, "k", true);
    ASSERT_EQ(linear->width, 2u);
    ASSERT_EQ(linear->height, 1u);
    ASSERT_EQ(linear->rgba.size(), 8u);
    EXPECT_EQ(linear->key, "k:srgb");
    EXPECT_EQ(linear->rgba[0], 10 / 255.0f / 12.92f);  // the division branch
    for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(linear->rgba[i], expectedLinear(rgba[i])) << i;
    EXPECT_EQ(linear->rgba[3], 64 / 255.0f);
    EXPECT_EQ(linear->rgba[7], 1.0f);

    const auto plain = decodeImage(png, "k", false);
    EXPECT_EQ(plain->key, "k:linear");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(plain->rgba[i], rgba[i] / 255.0f) << i;
}

TEST(DecodeImage, ReadsJpeg) {
    const auto jpeg = encodeImage(16, 8, solidRgba(16, 8, 200, 100, 50), ImageFormat::Jpeg);
    const auto image = decodeImage(jpeg, "j", false);
    ASSERT_EQ(image->width, 16u);
    ASSERT_EQ(image->height, 8u);
    EXPECT_NEAR(image->rgba[0], 200 / 255.0f, 4 / 255.0f);
    EXPECT_NEAR(image->rgba[1], 100 / 255.0f, 4 / 255.0f);
    EXPECT_NEAR(image->rgba[2], 50 / 255.0f, 4 / 255.0f);
    EXPECT_EQ(image->rgba[3], 1.0f);
}

TEST(DecodeImage, HoldsToSixteenMegapixelsAnd16384PixelsASide) {
    struct Case {
        uint32_t width, height;
        const char* error;
    };
    const Case cases[] = {
        {4096, 4096, nullptr},
        {4097, 4096, "Texture exceeds 16 megapixels"},
        {16384, 2, nullptr},
        {16385, 1, "Texture is wider or taller than 16384 pixels"},
        {1, 16385, "Texture is wider or taller than 16384 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto png = encodeImage(c.width, c.height, solidRgba(c.width, c.height, 1, 2, 3));
        if (c.error) {
            EXPECT_EQ(errorOf([&] { decodeImage(png, "big", true); }), c.error);
        } else {
            const auto image = decodeImage(png, "big", true);
            EXPECT_EQ(image->rgba.size(), size_t{c.width} * c.height * 4);
        }
    }
}

uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG whose header claims another size than its pixel data holds.
std::vector<uint8_t> pngClaimingSize(uint32_t width, uint32_t height) {
    auto png = encodeImage(2, 2, solidRgba(2, 2, 9, 9, 9));
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, ..., CRC over type and data.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    const uint32_t crc = crc32(&png[12], 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST(DecodeImage, RefusesBadImagesWithAMessage) {
    const std::set<std::string> decoderMessages = {
        "Cannot read embedded image",    "Unsupported texture. Use PNG or JPEG",
        "Cannot decode texture frame",   "Cannot read texture dimensions",
        "Texture exceeds 16 megapixels", "Texture is wider or taller than 16384 pixels",
        "Cannot convert texture to RGBA", "Cannot copy texture pixels"};
    const auto png = encodeImage(64, 64, solidRgba(64, 64, 50, 60, 70));
    const auto jpeg = encodeImage(64, 64, solidRgba(64, 64, 50, 60, 70), ImageFormat::Jpeg);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"not an image", std::vector<uint8_t>(300, 0x5A)},
        {"truncated PNG", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"PNG header only", std::vector<uint8_t>(png.begin(), png.begin() + 33)},
        {"truncated JPEG", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 3)},
        {"PNG claiming 100000 x 100000", pngClaimingSize(100000, 100000)},
        {"PNG claiming 0 x 5", pngClaimingSize(0, 5)},
        {"PNG claiming 20000 x 2", pngClaimingSize(20000, 2)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string message = errorOf([&] { decodeImage(bytes, "bad", true); });
        EXPECT_TRUE(decoderMessages.count(message)) << message;
    }
    EXPECT_EQ(errorOf([&] { decodeImage(std::vector<uint8_t>(300, 0x5A), "bad", true); }),
              "Unsupported texture. Use PNG or JPEG");
}

TEST(LoadImageCached, SharesOneImageWhileHeldAndDecodesATouchedFileAgain) {
    TempFolder folder;
    const auto file = folder / "wood.png";
    writeFile(file, encodeImage(4, 4, solidRgba(4, 4, 255, 0, 0)));

    auto first = loadImageCached(file, true);
    EXPECT_EQ(first->key, makeAssetKey(file) + ":s:srgb");
    EXPECT_EQ(loadImageCached(file, true), first);
    const auto plain = loadImageCached(file, false);
    EXPECT_NE(plain, first);
    EXPECT_EQ(plain->key, makeAssetKey(file) + ":l:linear");

    test::shiftWriteTime(file, 10);
    auto touched = loadImageCached(file, true);
    EXPECT_NE(touched, first);
    EXPECT_NE(touched->key, first->key);
    EXPECT_EQ(touched->rgba, first->rgba);  // the old holder keeps its image as it was

    // Once nobody holds it, the cache lets it go and decodes it again on request.
    std::weak_ptr<const Image> released = touched;
    const auto pixels = touched->rgba;
    first.reset();
    touched.reset();
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(loadImageCached(file, true)->rgba, pixels);
}

TEST(LoadImageCached, RefusesMissingFilesAndFoldersAndPassesDecoderErrors) {
    TempFolder folder;
    EXPECT_EQ(errorOf([&] { loadImageCached(folder / "none.png", true); }),
              "Missing asset: " + (folder / "none.png").string());
    EXPECT_EQ(errorOf([&] { loadImageCached(folder.path(), true); }),
              "Missing asset: " + folder.path().string());
    writeFile(folder / "empty.png", std::string());
    const std::string empty = errorOf([&] { loadImageCached(folder / "empty.png", true); });
    EXPECT_TRUE(empty == "Cannot read embedded image" ||
                empty == "Unsupported texture. Use PNG or JPEG")
        << empty;
}

}  // namespace
}  // namespace qf
