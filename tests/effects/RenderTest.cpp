// The effects' own render: the input layer copied to the output, nothing else.
#include "EffectFixture.h"

namespace {

using qftest::EffectFixture;

// A world of `width` x `height` pixels whose rows are `padding` pixels longer than needed.
struct World {
    // World(5,3,2) holds 21 pixels with rowbytes 28, since each PF_Pixel8 is counted by its
    // sizeof.
    World(A_long width, A_long height, A_long padding)
        : pixels(size_t(width + padding) * height) {
        def.width = width;
        def.height = height;
        def.rowbytes = (width + padding) * static_cast<A_long>(sizeof(PF_Pixel8));
        def.data = pixels.data();
    }
    // rowbytes / 4 turns the byte stride back into pixels per row, assuming 4-byte pixels.
    PF_Pixel8& at(A_long x, A_long y) { return pixels[size_t(y) * (def.rowbytes / 4) + x]; }
    std::vector<PF_Pixel8> pixels;
    PF_LayerDef def{};
};

using EffectRenderTest = EffectFixture;

TEST_F(EffectRenderTest, EachEffectCopiesItsInputLayerToTheOutput) {
    for (const char* matchName :
         {qftest::kControllerMatchName, qftest::kModifierMatchName, qftest::kZoneMatchName}) {
        SCOPED_TRACE(matchName);
        sim::EffectInstance& instance = host().effects.addInstanceWithoutLayer(matchName);
        World input(5, 3, 2);
        // The input and output paddings differ (2 and 7), so a copy that ignored rowbytes would
        // put rows in the wrong place.
        World output(5, 3, 7);
        for (A_long y = 0; y < 3; ++y) {
            for (A_long x = 0; x < 5; ++x) {
                // Every channel depends on x or y, so any pixel out of place changes some expected
                // value.
                input.at(x, y) = {uint8_t(200 + x), uint8_t(10 * x), uint8_t(y), uint8_t(x + y)};
            }
        }
        const auto before = suiteEvents();
        ASSERT_EQ(instance.render(input.def, output.def).err, PF_Err_NONE);
        for (A_long y = 0; y < 3; ++y) {
            for (A_long x = 0; x < 5; ++x) {
                EXPECT_EQ(output.at(x, y).alpha, 200 + x);
                EXPECT_EQ(output.at(x, y).red, 10 * x);
                EXPECT_EQ(output.at(x, y).green, y);
                EXPECT_EQ(output.at(x, y).blue, x + y);
            }
        }
        // The suite event log must be unchanged by render.
        EXPECT_EQ(suiteEvents(), before) << "render reads nothing but its arguments";
    }
}

TEST_F(EffectRenderTest, AFailedCopyIsTheRendersResult) {
    sim::EffectInstance& instance = host().effects.addInstanceWithoutLayer(qftest::kZoneMatchName);
    World input(2, 2, 0);
    World output(2, 2, 0);
    // The first "copy" call fails with 27; that code becomes the result, and out_flags stays 0.
    host().faults.failCall("copy", 1, 27);
    const sim::EffectCommandResult result = instance.render(input.def, output.def);
    EXPECT_EQ(result.err, 27);
    EXPECT_EQ(result.out.out_flags, 0);
}

}  // namespace
