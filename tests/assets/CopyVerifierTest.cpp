// Proving a copy byte for byte, across the edges of the 64 KiB blocks.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "assets/CopyVerifier.h"

namespace qf {
namespace {

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST(CopyVerifier, AcceptsEqualFilesAndRefusesAnyDifference) {
    test::TempFolder folder;
    const auto source = folder / "source";
    const auto copy = folder / "copy";
    std::string lastByteChanged = pattern(65536 * 2);
    lastByteChanged.back() ^= 1;
    std::string firstBlockChanged = pattern(65537);
    firstBlockChanged[100] ^= 1;
    const struct {
        std::string source;
        std::string copy;
        bool same;
    } cases[] = {
        {"", "", true},
        {"a", "a", true},
        {pattern(65536), pattern(65536), true},
        {pattern(65537), pattern(65537), true},
        {pattern(200000), pattern(200000), true},
        {pattern(65536 * 2), lastByteChanged, false},
        {pattern(65537), firstBlockChanged, false},
        {pattern(10), pattern(11), false},
        {"", "a", false},
    };
    CopyVerifier verifier;  // one verifier for all, as one collection uses it
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source.size() << " and " << c.copy.size());
        test::writeFile(source, c.source);
        test::writeFile(copy, c.copy);
        EXPECT_EQ(verifier.sameBytes(source, copy), c.same);
    }
    EXPECT_FALSE(verifier.sameBytes(source, folder / "missing"));
}

}  // namespace
}  // namespace qf
