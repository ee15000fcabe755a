/*
 * Tests the asset file layer: the key that identifies a file by path, size and write time, the
 * size-capped whole-file read, and AssetFileView, which maps a file when it can and otherwise
 * reads it. Each test builds its files in a TempFolder that is removed afterwards. Refusals are
 * compared by their exact text through errorOf. Large files are made with resize_file, which pads
 * with zero bytes, so only the first bytes and the zero tail need checking.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string_view>

#include "AssetTestSupport.h"
#include "assets/AssetBytes.h"
#include "assets/AssetFileView.h"
#include "assets/AssetKey.h"

namespace qf {
namespace {

using test::TempFolder;
using test::writeFile;

TEST(AssetKey, IsCanonicalPathSizeAndWriteTimeInMicroseconds) {
    TempFolder folder;
    const auto file = folder / "texture.png";
    writeFile(file, std::string("hello"));

    // The path goes into a folder that does not exist and back out. weakly_canonical must still
    // reduce it to the file's own path, and 5 is the length of "hello".
    const std::string key = makeAssetKey(folder.path() / "sub" / ".." / "texture.png");
    const std::string prefix = std::filesystem::weakly_canonical(file).string() + ":5:";
    ASSERT_EQ(key.substr(0, prefix.size()), prefix);
    const long long micros = std::stoll(key.substr(prefix.size()));
    const long long now = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // The tolerance is 600 * 1,000,000 microseconds, ten minutes either side of now.
    EXPECT_LT(std::llabs(now - micros), 600LL * 1000000);  // counted from 1970, not 1601
}

TEST(AssetKey, ChangesWhenTheFileIsTouchedByAMicrosecondOrResized) {
    TempFolder folder;
    const auto file = folder / "model.obj";
    writeFile(file, std::string("v 0 0 0\n"));
    const std::string original = makeAssetKey(file);

    // This is ten ticks of 100 ns, so the key changes only if its time keeps microsecond
    // resolution.
    test::shiftWriteTime(file, 10);  // one microsecond later
    const std::string touched = makeAssetKey(file);
    EXPECT_NE(touched, original);

    // The file grows from 8 to 16 bytes, which changes the size part of the key.
    writeFile(file, std::string("v 0 0 0\nv 1 1 1\n"));
    EXPECT_NE(makeAssetKey(file), touched);
}

TEST(AssetKey, RefusesWhatIsNotARegularFile) {
    TempFolder folder;
    const auto missing = folder / "missing.png";
    EXPECT_EQ(test::errorOf([&] { makeAssetKey(missing); }), "Missing asset: " + missing.string());
    // A folder exists but is not a regular file, so it is refused with the same message as a
    // missing file.
    EXPECT_EQ(test::errorOf([&] { makeAssetKey(folder.path()); }),
              "Missing asset: " + folder.path().string());
    EXPECT_EQ(test::errorOf([&] { readAssetBytes(folder.path()); }),
              "Missing asset: " + folder.path().string());
}

TEST(ReadAssetBytes, ReadsExactly256MiBAndRefusesOneByteMore) {
    TempFolder folder;
    const auto file = folder / "big.bin";
    writeFile(file, std::string("head"));
    // This extends the 4-byte file with zeros to exactly the limit.
    std::filesystem::resize_file(file, kMaxAssetFileBytes);
    {
        const auto bytes = readAssetBytes(file);
        ASSERT_EQ(bytes.size(), kMaxAssetFileBytes);
        EXPECT_EQ(bytes[0], 'h');
        EXPECT_EQ(bytes[3], 'd');
        EXPECT_EQ(bytes.back(), 0);
    }
    // One byte over the limit must be refused with the size message.
    std::filesystem::resize_file(file, kMaxAssetFileBytes + 1);
    EXPECT_EQ(test::errorOf([&] { readAssetBytes(file); }),
              "An individual model or image exceeds 256 MiB");
}

TEST(ReadAssetBytes, GivesNoBytesForAnEmptyFile) {
    TempFolder folder;
    writeFile(folder / "empty.png", std::string());
    EXPECT_TRUE(readAssetBytes(folder / "empty.png").empty());
}

std::string_view textOf(const AssetFileView& view) {
    return {reinterpret_cast<const char*>(view.bytes().data()), view.bytes().size()};
}

// Opening in append mode leaves the file's bytes untouched. The open fails while another handle
// holds the file without sharing write access.
bool canOpenForWriting(const std::filesystem::path& file) {
    return std::ofstream(file, std::ios::binary | std::ios::app).is_open();
}

TEST(AssetFileView, IsCheckedAndRefusedAsAReadIs) {
    TempFolder folder;
    const auto missing = folder / "missing.glb";
    EXPECT_EQ(test::errorOf([&] { AssetFileView view(missing); }),
              "Missing asset: " + missing.string());
    EXPECT_EQ(test::errorOf([&] { AssetFileView view(folder.path()); }),
              "Missing asset: " + folder.path().string());

    writeFile(folder / "empty.glb", std::string());
    EXPECT_TRUE(AssetFileView(folder / "empty.glb").bytes().empty());

    const auto file = folder / "big.glb";
    writeFile(file, std::string("head"));
    std::filesystem::resize_file(file, kMaxAssetFileBytes);
    {
        const AssetFileView view(file);
        ASSERT_EQ(view.bytes().size(), kMaxAssetFileBytes);
        EXPECT_EQ(textOf(view).substr(0, 4), "head");
        EXPECT_EQ(view.bytes().back(), 0);
    }
    std::filesystem::resize_file(file, kMaxAssetFileBytes + 1);
    EXPECT_EQ(test::errorOf([&] { AssetFileView view(file); }),
              "An individual model or image exceeds 256 MiB");
}

TEST(AssetFileView, MapsALocalFileThatNobodyMayWriteWhileItIsViewed) {
    TempFolder folder;
    const auto file = folder / "model.glb";
    writeFile(file, std::string("glTF and the rest of the file"));
    {
        const AssetFileView view(file);
        EXPECT_TRUE(view.mapped());
        EXPECT_EQ(textOf(view), "glTF and the rest of the file");
        EXPECT_FALSE(canOpenForWriting(file));
    }
    EXPECT_TRUE(canOpenForWriting(file));  // nothing is left holding the file
}

TEST(AssetFileView, ReadsAFileThatAnotherProgramHasOpenForWriting) {
    TempFolder folder;
    const auto file = folder / "model.glb";
    writeFile(file, std::string("glTF still being written"));
    // The writer is declared before the view, so it stays open for the view's whole life. mapped()
    // then reports false, yet the content is still read in full.
    std::ofstream writer(file, std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer.is_open());

    const AssetFileView view(file);
    EXPECT_FALSE(view.mapped());
    EXPECT_EQ(textOf(view), "glTF still being written");
}

}  // namespace
}  // namespace qf
