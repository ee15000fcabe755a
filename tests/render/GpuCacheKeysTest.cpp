#include <gtest/gtest.h>

#include <map>
#include <string>

#include "render/CacheTrim.h"
#include "render/FrameRenderer.h"
#include "render/ImageContentKey.h"

namespace {

TEST(ImageContentKey, SizeAndHashOfThePixelBytes) {
    qf::Image empty;
    EXPECT_EQ(qf::imageContentKey(empty), "0x0:1469598103934665603");  // the start value
    qf::Image pixel;
    pixel.width = pixel.height = 1;
    pixel.rgba = {1.0f, 0.0f, 0.5f, 1.0f};
    pixel.key = "ignored";
    EXPECT_EQ(qf::imageContentKey(pixel), "1x1:3423098796541080938");
}

// Images never change once published, so the key is worked out on first use and kept: changing
// the pixels here afterwards shows that it is not worked out again. A copy, made to be changed,
// starts afresh.
TEST(ImageContentKey, WorkedOutOnceAndTheSameBeforeAndAfterTheTextureIsCached) {
    const std::string pixelKey = "1x1:3423098796541080938";
    qf::Image pixel;
    pixel.width = pixel.height = 1;
    pixel.rgba = {1.0f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(qf::imageContentKey(pixel), pixelKey);

    qf::FrameRenderer renderer(false);
    std::string textureKey;
    renderer.getArtworkTexture(pixel, textureKey);
    EXPECT_EQ(textureKey, pixelKey);
    renderer.getArtworkTexture(pixel, textureKey);
    EXPECT_EQ(textureKey, pixelKey);
    EXPECT_EQ(qf::imageContentKey(pixel), pixelKey);

    const qf::Image unchanged = pixel;
    pixel.rgba[0] = 0.25f;
    EXPECT_EQ(qf::imageContentKey(pixel), pixelKey);
    qf::Image changed = pixel;
    const std::string changedKey = qf::imageContentKey(changed);
    EXPECT_NE(changedKey, pixelKey);
    EXPECT_EQ(qf::imageContentKey(qf::Image(changed)), changedKey);
    changed = unchanged;
    EXPECT_EQ(qf::imageContentKey(changed), pixelKey);
}

struct Entry {
    uint64_t bytes;
    uint64_t lastUsedFrame;
};

TEST(TrimToBudget, EvictsLeastRecentlyUsedUntilWithinBudget) {
    std::map<std::string, Entry> cache{{"a", {40, 3}}, {"b", {30, 1}}, {"c", {30, 1}}, {"d", {10, 2}}};
    uint64_t bytes = 110;
    qf::trimToBudget(cache, bytes, 110);
    EXPECT_EQ(cache.size(), 4u);  // exactly at the budget keeps everything

    qf::trimToBudget(cache, bytes, 109);
    EXPECT_EQ(bytes, 80u);
    EXPECT_FALSE(cache.contains("b"));  // frame 1 tie: the first key goes

    qf::trimToBudget(cache, bytes, 45);
    EXPECT_EQ(bytes, 40u);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.contains("a"));

    qf::trimToBudget(cache, bytes, 0);
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(bytes, 0u);
}

}  // namespace
