// Equal captures of artwork share one image while it is in use.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/ArtworkImageCache.h"
#include "render/ImageContentKey.h"

namespace {

// Builds a width by height image with every channel set to value, keyed by its content.
// size_t{width} keeps the product from being computed in 32 bits.
std::shared_ptr<qf::Image> image(uint32_t width, uint32_t height, float value) {
    auto made = std::make_shared<qf::Image>();
    made->width = width;
    made->height = height;
    made->rgba.assign(size_t{width} * height * 4, value);
    made->key = qf::imageContentKey(*made);
    return made;
}

TEST(ArtworkImageCache, EqualPixelsShareOneImageOnlyWhileItLives) {
    std::shared_ptr<const qf::Image> first = qf::shareArtworkImage(image(3, 2, 0.25f));
    const std::shared_ptr<const qf::Image> second = qf::shareArtworkImage(image(3, 2, 0.25f));
    // A second capture with equal pixels gets back the first image object, not its own.
    EXPECT_EQ(second, first);
    first.reset();
    const std::shared_ptr<const qf::Image> alone = second;
    // After first is reset, second still holds the image, so a third equal capture finds it.
    // Sharing lasts while any holder remains.
    EXPECT_EQ(qf::shareArtworkImage(image(3, 2, 0.25f)), alone) << "still held by one frame";
}

TEST(ArtworkImageCache, AReleasedImageIsMadeAgainUnderTheSameKey) {
    auto made = image(4, 1, 0.5f);
    const std::string key = made->key;
    // The cache does not keep the image alive. Once made is reset the weak_ptr expires, and a
    // later equal capture is handed back itself under the same key.
    std::weak_ptr<const qf::Image> gone = qf::shareArtworkImage(made);
    made.reset();
    EXPECT_TRUE(gone.expired());
    const auto again = image(4, 1, 0.5f);
    EXPECT_EQ(qf::shareArtworkImage(again), again);
    EXPECT_EQ(again->key, key);
}

TEST(ArtworkImageCache, EqualBytesOfOtherSizesHaveOtherKeys) {
    const auto wide = qf::shareArtworkImage(image(2, 1, 0));
    const auto tall = qf::shareArtworkImage(image(1, 2, 0));
    EXPECT_NE(wide, tall);
    // The key starts with width x height, so equal bytes in other shapes never share. A 0 by 0
    // image still gets a key.
    EXPECT_EQ(wide->key.substr(0, 4), "2x1:");
    EXPECT_EQ(tall->key.substr(0, 4), "1x2:");
    EXPECT_EQ(image(0, 0, 0)->key, "0x0:1469598103934665603");
}

TEST(ArtworkImageCache, AnEqualKeyWithOtherPixelsIsNotShared) {
    const auto held = qf::shareArtworkImage(image(1, 1, 1));
    auto forged = image(1, 1, 2);
    // Only the key is made equal. Because the pixels differ, the cache hands back the new image
    // instead of the held one.
    forged->key = held->key;  // a hash collision
    EXPECT_EQ(qf::shareArtworkImage(forged), forged);
}

TEST(ArtworkImageCache, PastTheLimitAMissDropsExpiredEntriesThenEverything) {
    float next = 1000;
    const auto fresh = [&next] { return image(1, 1, next++); };
    std::vector<std::shared_ptr<const qf::Image>> live;
    // Ten images are kept alive. The loop then adds images that nobody holds, whose entries expire
    // at once, until the count passes 2048.
    for (int i = 0; i < 10; ++i) live.push_back(qf::shareArtworkImage(fresh()));
    while (qf::artworkCacheEntries() <= 2048) qf::shareArtworkImage(fresh());  // expire at once
    const auto kept = qf::shareArtworkImage(fresh());
    // The next miss past the limit removes the expired entries, leaving the ten live ones plus the
    // new one. The first live image, value 1000, is still found.
    EXPECT_EQ(qf::artworkCacheEntries(), live.size() + 1) << "the expired entries are dropped, the live kept";
    EXPECT_EQ(qf::shareArtworkImage(image(1, 1, 1000)), live[0]);

    while (qf::artworkCacheEntries() <= 2048) live.push_back(qf::shareArtworkImage(fresh()));
    qf::shareArtworkImage(fresh());
    // Here every entry past the limit is live, so the miss clears the whole map and only the new
    // image's entry remains.
    EXPECT_EQ(qf::artworkCacheEntries(), 1u) << "with only live entries past the limit, the map starts again";
}

}  // namespace
