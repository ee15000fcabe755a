// Proving a copy byte for byte, across the edges of the 64 KiB blocks.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "assets/CopyVerifier.h"

namespace qf {
namespace {

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    // i*7 repeats every 256 bytes and i/251 shifts that cycle, so bytes a block apart generally
    // differ.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST(CopyVerifier, AcceptsEqualFilesAndTellsWhatDiffers) {
    test::TempFolder folder;
    const auto source = folder / "source";
    const auto copy = folder / "copy";
    // A change on the last byte of the second 64 KiB block, at offset 131071.
    std::string lastByteChanged = pattern(65536 * 2);
    lastByteChanged.back() ^= 1;
    // One byte past a full block, with the change in the first block at offset 100.
    std::string firstBlockChanged = pattern(65537);
    firstBlockChanged[100] ^= 1;
    // An empty string stands for "no difference", since value_or turns an empty optional into it.
    const std::string same;
    const struct {
        std::string source;
        std::string copy;
        std::string difference;
    } cases[] = {
        {"", "", same},
        {"a", "a", same},
        {pattern(65536), pattern(65536), same},
        {pattern(65537), pattern(65537), same},
        {pattern(200000), pattern(200000), same},
        {pattern(65536 * 2), lastByteChanged, "the copy and the original first differ at offset 131071"},
        {pattern(65537), firstBlockChanged, "the copy and the original first differ at offset 100"},
        {pattern(200000), pattern(70000), "the copy holds 70000 bytes, the original 200000"},
        {"", "a", "the copy holds 1 byte, the original 0"},
    };
    CopyVerifier verifier;  // one verifier for all, as one collection uses it
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source.size() << " and " << c.copy.size());
        test::writeFile(source, c.source);
        test::writeFile(copy, c.copy);
        EXPECT_EQ(verifier.difference(source, copy).value_or(same), c.difference);
    }
    // A missing copy gives a message that starts with the failure to read its size; rfind at
    // position 0 tests that prefix.
    const std::string gone = verifier.difference(source, folder / "missing").value_or(same);
    EXPECT_EQ(gone.rfind("the copy's size cannot be read: ", 0), 0u) << gone;
}

}  // namespace
}  // namespace qf
