/*
 * Tests for image decoding and the image cache. The decoding tests turn hand-built or deliberately
 * damaged PNG and JPEG bytes into float RGBA images with decodeImage, and check three things: the
 * sRGB colour conversion, the size limits, and the exact sentences it throws. The loadImageCached
 * tests write files into a TempFolder and check how images are shared while held, reloaded after
 * the write time changes, and named in error messages. Errors are caught as text through errorOf,
 * so every expected message must match word for word.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <latch>
#include <set>
#include <thread>

#include "AssetMessages.h"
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
    // 10 / 255 ≈ 0.0392, which is below 0.04045, so this byte must go through the division and not
    // the power.
    EXPECT_EQ(linear->rgba[0], 10 / 255.0f / 12.92f);  // the division branch
    // Indices 3 and 7 are skipped because they are alpha, which is checked separately below.
    for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(linear->rgba[i], expectedLinear(rgba[i])) << i;
    // Alpha passes through unconverted, as byte / 255, even when sRGB conversion is requested.
    EXPECT_EQ(linear->rgba[3], 64 / 255.0f);
    EXPECT_EQ(linear->rgba[7], 1.0f);

    // With the flag off, every channel, colour included, is just byte / 255, and the key suffix
    // changes so the two decodes cannot be confused.
    const auto plain = decodeImage(png, "k", false);
    EXPECT_EQ(plain->key, "k:linear");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(plain->rgba[i], rgba[i] / 255.0f) << i;
}

TEST(DecodeImage, ReadsJpeg) {
    const auto jpeg = encodeImage(16, 8, solidRgba(16, 8, 200, 100, 50), ImageFormat::Jpeg);
    const auto image = decodeImage(jpeg, "j", false);
    ASSERT_EQ(image->width, 16u);
    ASSERT_EQ(image->height, 8u);
    // JPEG is lossy, so the test allows a tolerance of four byte steps per channel; alpha is still
    // exactly 1.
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
    // 4096 × 4096 = 16,777,216 pixels sits exactly on the limit, and one more column exceeds it.
    // 16384 × 2 sits on the side limit with few pixels, and 16385 in either direction is refused
    // by the side rule even though the pixel count is tiny.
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
            ASSERT_EQ(image->rgba.size(), size_t{c.width} * c.height * 4);
            // Converted all over, on every processor's share.
            const float expected[4] = {expectedLinear(1), expectedLinear(2), expectedLinear(3), 1.0f};
            size_t wrong = 0;
            // Counts mismatches over the whole buffer instead of asserting per element, so a
            // failure in one region of a 16-million-pixel image yields one readable failure.
            for (size_t i = 0; i < image->rgba.size(); ++i) wrong += image->rgba[i] != expected[i % 4];
            EXPECT_EQ(wrong, 0u);
        }
    }
}

// A PNG whose header claims another size than its pixel data holds.
std::vector<uint8_t> pngClaimingSize(uint32_t width, uint32_t height) {
    // Bit depth 8, colour type 6 (RGBA), but the rows hold one pixel. Any error about size
    // therefore has to come from reading the header, before the pixels are decoded.
    return test::pngFile({test::pngHeader(width, height, 8, 6), test::pngRows({{9, 9, 9, 255}}),
                          {"IEND", {}}});
}

// The bytes of each chunk length or segment length run past the end of the file: the decoder
// would otherwise take the length at its word and allocate it.
TEST(DecodeImage, RefusesLengthsPastTheEndOfTheFileBeforeDecoding) {
    const auto png = encodeImage(8, 8, solidRgba(8, 8, 50, 60, 70));
    auto lyingText = test::pngFile({test::pngHeader(1, 1, 8, 6), {"tEXt", {'a', 0, 'b'}},
                                    test::pngRows({{1, 2, 3, 4}}), {"IEND", {}}});
    // Offset 33 is the first byte after the 8-byte PNG signature and the 25-byte header chunk,
    // which is where the text chunk's big-endian length begins. Its original value is 3, so byte 2
    // is already 0.
    lyingText[33 + 3] = 0;  // the text chunk's length: 0x7FFF0000
    lyingText[33 + 0] = 0x7F;
    lyingText[33 + 1] = 0xFF;
    auto lyingPixels = png;
    // Setting the top byte of the first data chunk's length adds 0x10000000 to the length it
    // claims.
    lyingPixels[33] = 0x10;  // the first chunk after the header claims 256 MiB more
    const auto jpeg = encodeImage(16, 16, solidRgba(16, 16, 1, 2, 3), ImageFormat::Jpeg);
    auto lyingSegment = jpeg;
    // Bytes 4–5 are the big-endian length of the segment that follows the two-byte start marker
    // and its two-byte marker code.
    lyingSegment[4] = 0xFF;  // the first segment after the start of image claims 64 KiB
    lyingSegment[5] = 0xF0;
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"PNG text chunk claiming 2 GiB", lyingText},
        {"PNG chunk past the end", lyingPixels},
        {"truncated PNG", std::vector<uint8_t>(png.begin(), png.end() - 5)},
        {"PNG cut inside a chunk header", std::vector<uint8_t>(png.begin(), png.begin() + 37)},
        {"JPEG segment past the end", lyingSegment},
        {"JPEG cut inside its tables", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 30)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { decodeImage(bytes, "bad", true); }),
                  "Texture data is damaged or truncated");
    }
}

TEST(DecodeImage, TellsALargePngByItsHeader) {
    // 100000 × 100000 breaks both limits but reports the megapixel one, and a zero width is
    // reported the same way. 20000 × 2 is only 40,000 pixels, so it trips the side limit alone.
    const std::pair<std::vector<uint8_t>, std::string> cases[] = {
        {pngClaimingSize(100000, 100000), "Texture exceeds 16 megapixels"},
        {pngClaimingSize(0, 5), "Texture exceeds 16 megapixels"},
        {pngClaimingSize(20000, 2), "Texture is wider or taller than 16384 pixels"},
    };
    for (const auto& [bytes, message] : cases) EXPECT_EQ(errorOf([&] { decodeImage(bytes, "big", true); }), message);
}

TEST(DecodeImage, RefusesBadImagesWithADecoderMessage) {
    const auto png = encodeImage(64, 64, solidRgba(64, 64, 50, 60, 70));
    const auto jpeg = encodeImage(64, 64, solidRgba(64, 64, 50, 60, 70), ImageFormat::Jpeg);
    // Each of these must fail, but only the category of its message is pinned, through
    // isDecoderMessage. The one case below pins the exact text for bytes that carry neither
    // signature.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"not an image", std::vector<uint8_t>(300, 0x5A)},
        {"PNG header only", std::vector<uint8_t>(png.begin(), png.begin() + 33)},
        {"JPEG cut inside its pixels", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 3)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string message = errorOf([&] { decodeImage(bytes, "bad", true); });
        EXPECT_TRUE(test::isDecoderMessage(message)) << message;
    }
    EXPECT_EQ(errorOf([&] { decodeImage(std::vector<uint8_t>(300, 0x5A), "bad", true); }),
              "Unsupported texture. Use PNG or JPEG");
}

// Gray, palette and 16-bit files reach the floats as 8-bit straight RGBA would: gray spread
// over red, green and blue, the palette's colours with the alpha of its transparency chunk,
// 16-bit samples by their high byte.
TEST(DecodeImage, ConvertsGrayPaletteAndSixteenBitPngs) {
    using Rgba = std::vector<uint8_t>;
    // Three palette entries: red, blue and dark green. The tRNS chunk gives entries 0 and 1 alpha
    // 128 and 255; entry 2 has no tRNS byte, so by the PNG rules it is opaque.
    const std::pair<std::string, std::vector<uint8_t>> palette = {"PLTE", {255, 0, 0, 0, 0, 255, 0, 128, 0}};
    const std::pair<std::string, std::vector<uint8_t>> alpha = {"tRNS", {128, 255}};
    struct Case {
        const char* name;
        std::vector<uint8_t> png;
        Rgba expected;  // two pixels
    };
    // Traces: the 8-bit palette row {1, 0} gives blue at 255 then red at 128. The 2-bit byte
    // 0b10000000 packs index 2 (green) then index 0 (red), with no tRNS, so both are opaque. Each
    // 16-bit sample repeats its byte, so it maps to that byte.
    const Case cases[] = {
        {"8-bit gray", test::pngFile({test::pngHeader(2, 1, 8, 0), test::pngRows({{0x10, 0xF0}}), {"IEND", {}}}),
         {0x10, 0x10, 0x10, 255, 0xF0, 0xF0, 0xF0, 255}},
        {"8-bit gray and alpha",
         test::pngFile({test::pngHeader(2, 1, 8, 4), test::pngRows({{0x20, 0x40, 0xC0, 0xFF}}), {"IEND", {}}}),
         {0x20, 0x20, 0x20, 0x40, 0xC0, 0xC0, 0xC0, 0xFF}},
        {"8-bit palette",
         test::pngFile({test::pngHeader(2, 1, 8, 3), {palette.first, palette.second}, {alpha.first, alpha.second},
                        test::pngRows({{1, 0}}), {"IEND", {}}}),
         {0, 0, 255, 255, 255, 0, 0, 128}},
        {"2-bit palette",
         test::pngFile({test::pngHeader(2, 1, 2, 3), {palette.first, palette.second},
                        test::pngRows({{0b10000000}}), {"IEND", {}}}),
         {0, 128, 0, 255, 255, 0, 0, 255}},
        {"16-bit gray",
         test::pngFile({test::pngHeader(2, 1, 16, 0), test::pngRows({{0x34, 0x34, 0xFF, 0xFF}}), {"IEND", {}}}),
         {0x34, 0x34, 0x34, 255, 255, 255, 255, 255}},
        {"16-bit RGBA",
         test::pngFile({test::pngHeader(2, 1, 16, 6),
                        test::pngRows({{0x12, 0x12, 0x80, 0x80, 0xFF, 0xFF, 0x40, 0x40,
                                        0x00, 0x00, 0xAB, 0xAB, 0x01, 0x01, 0xFF, 0xFF}}),
                        {"IEND", {}}}),
         {0x12, 0x80, 0xFF, 0x40, 0x00, 0xAB, 0x01, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoded with sRGB off, so the expected floats are simply byte / 255 and only the
        // unpacking is under test.
        const auto image = decodeImage(c.png, "k", false);
        ASSERT_EQ(image->width, 2u);
        ASSERT_EQ(image->height, 1u);
        std::vector<float> expected;
        for (uint8_t byte : c.expected) expected.push_back(byte / 255.0f);
        EXPECT_EQ(image->rgba, expected);
    }
}

// Randomly changed PNG and JPEG files decode or are refused with one of the decoder's
// sentences, never with anything else.
TEST(DecodeImage, RefusesRandomlyChangedFilesWithADecoderMessage) {
    const auto rgba = solidRgba(24, 16, 200, 100, 50);
    const std::vector<uint8_t> originals[] = {encodeImage(24, 16, rgba),
                                              encodeImage(24, 16, rgba, ImageFormat::Jpeg)};
    int decoded = 0;
    for (const auto& original : originals) {
        // The changed file depends only on the original and the round number, so a failing round
        // can be replayed from the number printed with the failure.
        for (uint32_t round = 0; round < 300; ++round) {
            const auto changed = test::withChangedBytes(original, round);
            const auto outcome =
                test::tryLoad([&] { decodeImage(changed, "fuzz", true); }, test::isDecoderMessage);
            decoded += outcome.loaded;
            // An empty problem means the load either succeeded or threw a message that
            // isDecoderMessage accepts. Any other exception or sentence is reported here.
            EXPECT_EQ(outcome.problem, "") << "round " << round;
        }
    }
    // Guards against every changed file being refused, which would let this test pass without ever
    // exercising a successful decode.
    EXPECT_GT(decoded, 0);
}

TEST(LoadImageCached, SharesOneImageWhileHeldAndDecodesATouchedFileAgain) {
    TempFolder folder;
    const auto file = folder / "wood.png";
    writeFile(file, encodeImage(4, 4, solidRgba(4, 4, 255, 0, 0)));

    auto first = loadImageCached(file, true);
    EXPECT_EQ(first->key, makeAssetKey(file) + ":s:srgb");
    // A second request while the first result is still held returns the same pointer. Asking
    // without sRGB gives a separate image with its own key.
    EXPECT_EQ(loadImageCached(file, true), first);
    const auto plain = loadImageCached(file, false);
    EXPECT_NE(plain, first);
    EXPECT_EQ(plain->key, makeAssetKey(file) + ":l:linear");

    // After the write time moves, the cache decodes again under a new key, while the earlier
    // shared_ptr still points to the old, unchanged image.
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
    // A folder path is refused with the same "Missing asset" text as a path that does not exist.
    EXPECT_EQ(errorOf([&] { loadImageCached(folder.path(), true); }),
              "Missing asset: " + folder.path().string());
    writeFile(folder / "empty.png", std::string());
    const std::string empty = errorOf([&] { loadImageCached(folder / "empty.png", true); });
    const std::string file = ": " + (folder / "empty.png").string();
    // An empty file may be refused by either of two sentences; both must carry ": " and the path.
    EXPECT_TRUE(empty == "Cannot read embedded image" + file ||
                empty == "Unsupported texture. Use PNG or JPEG" + file)
        << empty;
}

// Whatever the decoder refuses, the message names the file it is about.
TEST(LoadImageCached, NamesTheFileInTheDecodersMessage) {
    TempFolder folder;
    const auto small = pngClaimingSize(1, 1);
    // 5000 × 5000 = 25,000,000 pixels, over the megapixel limit. Cutting 4 bytes removes IEND's
    // CRC, so the file is damaged. Plain 'x' bytes match neither signature.
    const std::pair<std::string, std::vector<uint8_t>> files[] = {
        {"huge.png", pngClaimingSize(5000, 5000)},
        {"cut.png", std::vector<uint8_t>(small.begin(), small.end() - 4)},
        {"text.png", std::vector<uint8_t>(100, 'x')},
    };
    const char* messages[] = {"Texture exceeds 16 megapixels", "Texture data is damaged or truncated",
                              "Unsupported texture. Use PNG or JPEG"};
    for (size_t i = 0; i < std::size(files); ++i) {
        writeFile(folder / files[i].first, files[i].second);
        EXPECT_EQ(errorOf([&] { loadImageCached(folder / files[i].first, true); }),
                  std::string(messages[i]) + ": " + (folder / files[i].first).string());
    }
}

// Threads that never set up COM themselves load the same file at the same moment: each gets
// the file's image, under one key with the same pixels.
TEST(LoadImageCached, LoadsOneFileFromManyThreadsAtOnce) {
    TempFolder folder;
    const auto file = folder / "shared.png";
    writeFile(file, encodeImage(64, 32, solidRgba(64, 32, 30, 60, 90)));
    constexpr int kThreads = 8;
    std::vector<std::shared_ptr<const Image>> images(kThreads);
    std::vector<std::string> errors(kThreads);
    // The latch releases all eight threads together so their loads overlap. The jthreads join when
    // the inner block ends, so the checks below read finished results.
    std::latch start(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                try {
                    images[i] = loadImageCached(file, true);
                } catch (const std::exception& error) {
                    errors[i] = error.what();
                }
            });
        }
    }
    for (int i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(errors[i], "");
        ASSERT_NE(images[i], nullptr);
        EXPECT_EQ(images[i]->key, makeAssetKey(file) + ":s:srgb");
        // Every thread must see the same key and pixels, whether it decoded the file or received
        // an image another thread had already cached.
        EXPECT_EQ(images[i]->rgba, images[0]->rgba);
        EXPECT_EQ(images[i]->width, 64u);
    }
}

}  // namespace
}  // namespace qf
