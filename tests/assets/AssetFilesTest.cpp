#include <gtest/gtest.h>

#include <chrono>

#include "AssetTestSupport.h"
#include "assets/AssetBytes.h"
#include "assets/AssetKey.h"

namespace qf {
namespace {

using test::TempFolder;
using test::writeFile;

TEST(AssetKey, IsCanonicalPathSizeAndWriteTimeInMicroseconds) {
    TempFolder folder;
    const auto file = folder / "texture.png";
    writeFile(file, std::string("hello"));

    const std::string key = makeAssetKey(folder.path() / "sub" / ".." / "texture.png");
    const std::string prefix = std::filesystem::weakly_canonical(file).string() + ":5:";
    ASSERT_EQ(key.substr(0, prefix.size()), prefix);
    const long long micros = std::stoll(key.substr(prefix.size()));
    const long long now = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    EXPECT_LT(std::llabs(now - micros), 600LL * 1000000);  // counted from 1970, not 1601
}

TEST(AssetKey, ChangesWhenTheFileIsTouchedByAMicrosecondOrResized) {
    TempFolder folder;
    const auto file = folder / "model.obj";
    writeFile(file, std::string("v 0 0 0\n"));
    const std::string original = makeAssetKey(file);

    test::shiftWriteTime(file, 10);  // one microsecond later
    const std::string touched = makeAssetKey(file);
    EXPECT_NE(touched, original);

    writeFile(file, std::string("v 0 0 0\nv 1 1 1\n"));
    EXPECT_NE(makeAssetKey(file), touched);
}

TEST(AssetKey, RefusesWhatIsNotARegularFile) {
    TempFolder folder;
    const auto missing = folder / "missing.png";
    EXPECT_EQ(test::errorOf([&] { makeAssetKey(missing); }), "Missing asset: " + missing.string());
    EXPECT_EQ(test::errorOf([&] { makeAssetKey(folder.path()); }),
              "Missing asset: " + folder.path().string());
    EXPECT_EQ(test::errorOf([&] { readAssetBytes(folder.path()); }),
              "Missing asset: " + folder.path().string());
}

TEST(ReadAssetBytes, ReadsExactly256MiBAndRefusesOneByteMore) {
    TempFolder folder;
    const auto file = folder / "big.bin";
    writeFile(file, std::string("head"));
    std::filesystem::resize_file(file, kMaxAssetFileBytes);
    {
        const auto bytes = readAssetBytes(file);
        ASSERT_EQ(bytes.size(), kMaxAssetFileBytes);
        EXPECT_EQ(bytes[0], 'h');
        EXPECT_EQ(bytes[3], 'd');
        EXPECT_EQ(bytes.back(), 0);
    }
    std::filesystem::resize_file(file, kMaxAssetFileBytes + 1);
    EXPECT_EQ(test::errorOf([&] { readAssetBytes(file); }),
              "An individual model or image exceeds 256 MiB");
}

TEST(ReadAssetBytes, GivesNoBytesForAnEmptyFile) {
    TempFolder folder;
    writeFile(folder / "empty.png", std::string());
    EXPECT_TRUE(readAssetBytes(folder / "empty.png").empty());
}

}  // namespace
}  // namespace qf
