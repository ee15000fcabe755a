// The composition index through the loaded module: layer contexts of nested precompositions
// matched to their instances, the sources clones show, the nesting limit, and what happens
// to a context that matches nothing.
#include "FrameRenderFixture.h"

namespace {

using qftest::bytesOf;
using qftest::Rgba8;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class CompositionIndexTest : public qftest::FrameRenderFixture {};

// The expected 8-bit pixels: red and blue are the solids at full alpha, and clear is a destination
// pixel nothing was drawn on.
constexpr Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};

TEST_F(CompositionIndexTest, ClonesInsideClonesAreMatchedAndShowOnlyTheirChosenSource) {
    // Each test in this file that reads logLines starts with QA mode on; the tests that only read
    // shown messages start with it off.
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    scene.solid("Red", 20, 20, {1, 0, 0, 1}).solid("Blue", 20, 20, {0, 0, 1, 1});
    sim::CompBuilder inner = scene.comp("Inner", 100, 100);
    // Inner holds two sources: A shows Red under the key "a", and B shows Blue under "b".
    sim::script::source(inner, "A", "Red", "a");
    sim::script::source(inner, "B", "Blue", "b");
    sim::CompBuilder middle = scene.comp("Middle", 100, 100);
    const sim::LayerBuilder innerGenerator = sim::script::generator(middle, "Inner Generator");
    // This inner clone chooses "b", so every copy of Middle should show only Blue; Red must appear
    // nowhere.
    sim::script::clone(middle, innerGenerator, "Inner", 0, "b").position({{0, 0, 0, 0}});
    sim::CompBuilder main = scene.comp("Main", 200, 200);
    const sim::LayerBuilder generator = sim::script::generator(main, "Generator");
    // Two clones of Middle, at indices 0 and 1, offset by -40 and +40 in x. In the 200 px
    // composition centred on 100, the 20 px blue cards cover 50 to 70 and 130 to 150, so x 60 and
    // 140 are blue and x 100 stays clear.
    sim::script::clone(main, generator, "Middle", 0).position({{-40, 0, 0, 0}});
    sim::script::clone(main, generator, "Middle", 1).position({{40, 0, 0, 0}});
    open(scene);

    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    // No mismatch lines means every layer context of the clones nested inside clones found its
    // instance.
    EXPECT_THAT(logLines("Context mismatch"), IsEmpty());
    // The generator stands at the composition's centre with no anchor: the clones 40 px
    // either side of it.
    EXPECT_EQ(bytesOf(outcome.destination.get(60, 100)), blue);
    EXPECT_EQ(bytesOf(outcome.destination.get(140, 100)), blue);
    EXPECT_EQ(bytesOf(outcome.destination.get(100, 100)), clear);
    // One mesh is drawn for each outer clone's blue card.
    EXPECT_THAT(logLines("mesh render"), ElementsAre(testing::HasSubstr(" meshes=2 ")))
        << "the sources not chosen are not drawn";
}

// A chain of `levels` collapsed 3D precompositions, the innermost holding a red card.
sim::SceneBuilder nested(int levels) {
    sim::SceneBuilder scene;
    scene.solid("Red", 10, 10, {1, 0, 0, 1});
    for (int level = 1; level <= levels; ++level) {
        sim::CompBuilder comp = scene.comp("Level " + std::to_string(level), 10, 10);
        sim::LayerBuilder layer = comp.layer("Inside").threeD();
        // Every level but the last holds the next level, collapsed. With levels = 2, Main shows
        // Level 1, Level 1 shows Level 2, and Level 2 shows Red.
        if (level < levels) {
            layer.source("Level " + std::to_string(level + 1)).collapse();
        } else {
            layer.source("Red");
        }
    }
    // Main is not counted among the levels: nested(32) gives 32 precompositions beneath it.
    scene.comp("Main", 10, 10).layer("Top").source("Level 1").threeD().collapse();
    return scene;
}

TEST_F(CompositionIndexTest, ThirtyTwoLevelsOfPrecompositionsRenderAndThirtyThreeAreRefused) {
    start(/*qaMode=*/false);
    open(nested(32));
    const sim::RenderOutcome deep = renderFrame("Main");
    ASSERT_EQ(deep.result, A_Err_NONE);
    // Pixel (5, 5) is the centre of the 10 px frame, where the red card lands after passing
    // through all 32 levels.
    EXPECT_EQ(bytesOf(deep.destination.get(5, 5)), red);
    open(nested(33));
    const sim::RenderOutcome tooDeep = renderFrame("Main");
    // One level past the limit, the frame returns 1 instead of A_Err_NONE and shows the nesting
    // message.
    EXPECT_EQ(tooDeep.result, 1);
    EXPECT_THAT(shown(tooDeep), ElementsAre("Quillform nesting exceeds 32 levels"));
}

TEST_F(CompositionIndexTest, TwoDArtworkInsideACloneIsRefusedEvenWhenItIsHidden) {
    start(/*qaMode=*/false);
    sim::SceneBuilder scene;
    scene.solid("Red", 10, 10, {1, 0, 0, 1});
    // Flat is never made threeD, so Carrier holds only 2D artwork, and the span does not stop the
    // refusal.
    scene.comp("Carrier", 10, 10).layer("Flat").source("Red").span(5, 10);
    sim::CompBuilder main = scene.comp("Main", 10, 10);
    sim::script::clone(main, sim::script::generator(main, "Generator"), "Carrier", 0);
    open(scene);
    const sim::RenderOutcome outcome = renderFrame("Main");
    EXPECT_EQ(outcome.result, 1);
    EXPECT_THAT(shown(outcome),
                ElementsAre("A source contains 2D artwork. Assign the source again to prepare its 3D layers."));
}

// A time-remapped precomposition whose card moves 100,000 px a second: at 1.0000009 s the
// index walks it at whole microseconds, 0.09 px from where the host draws it, so the
// card's context matches no instance.
sim::SceneBuilder remapped(bool managed) {
    sim::SceneBuilder scene;
    scene.solid("Red", 10, 10, {1, 0, 0, 1});
    sim::Property moving;
    // Keys at 0, 1 and 2 s put x at -99980, 20 and 100020, which is 100,000 px per second. At
    // 1.0000009 s the host draws the card 0.09 px past the whole-microsecond position.
    moving.keys = {{0, {-99980, 20, 0, 0}}, {1, {20, 20, 0, 0}}, {2, {100020, 20, 0, 0}}};
    scene.comp("Moving", 40, 40).layer("Card").source("Red").threeD().position(moving);
    sim::LayerBuilder holder = scene.comp("Main", 40, 40).layer("Holder").source("Moving").threeD().collapse();
    // The remap sets a time that falls between whole microseconds.
    holder.timeRemap({{1.0000009}});
    // The clone record is the only difference between the two remapped tests, and it turns a
    // logged mismatch into a failed frame.
    if (managed) holder.record({{"v", "1"}, {"role", "clone"}});
    return scene;
}

TEST_F(CompositionIndexTest, AnUnmatchedContextUnderAnUnmanagedLayerIsDrawnAndLogged) {
    start(/*qaMode=*/true);
    open(remapped(false));
    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    EXPECT_EQ(bytesOf(outcome.destination.get(20, 20)), red);
    EXPECT_THAT(logLines("Context mismatch"),
                ElementsAre(StartsWith("Context mismatch at 0/1 top=1 leaf=1 actual=1,0,0,0,0,1,0,0,0,0,1,0,15.09,15,0,1,"
                                       " candidate top=1 used=0 world=1,0,0,0,0,1,0,0,0,0,1,0,15,15,0,1,")));
    // Without the record, the context is drawn anyway and only logged.
    EXPECT_THAT(logLines("unmatched"), ElementsAre("unmatched unmanaged hierarchy context"));
}

TEST_F(CompositionIndexTest, AnUnmatchedContextUnderAManagedLayerFailsTheFrame) {
    start(/*qaMode=*/false);
    open(remapped(true));
    const sim::RenderOutcome outcome = renderFrame("Main");
    EXPECT_EQ(outcome.result, 1);
    EXPECT_THAT(shown(outcome), ElementsAre("A managed hierarchy could not be matched to AE's collapsed render context"));
    // A refused frame leaves pixel (20, 20) clear, while the unmanaged case drew red there.
    EXPECT_EQ(bytesOf(outcome.destination.get(20, 20)), clear) << "a failed frame leaves the destination alone";
}

TEST_F(CompositionIndexTest, ContextsReportProgressEveryThirtyTwoAndAuthoringLayersAreNotDrawn) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    scene.solid("Dot", 1, 1, {1, 1, 1, 1});
    sim::CompBuilder main = scene.comp("Main", 40, 40);
    // There are 30 drawn dots, plus Off, Invisible, Generator and Modifier below them, which makes
    // the 34 contexts.
    for (int i = 0; i < 30; ++i) main.layer("Dot " + std::to_string(i)).source("Dot");
    main.layer("Off").source("Dot").disabled();
    main.layer("Invisible").source("Dot").opacity({{0}});
    sim::script::generator(main, "Generator", "Dot");
    main.layer("Modifier").source("Dot").record({{"v", "1"}, {"role", "effector"}});
    open(scene);
    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    ASSERT_EQ(outcome.layerContexts, 34);
    ASSERT_GE(outcome.progress.size(), 2u);
    // Progress is reported before the first context and again after 32, each time out of 34.
    EXPECT_EQ(outcome.progress[0].done, 0);
    EXPECT_EQ(outcome.progress[0].total, 34);
    EXPECT_EQ(outcome.progress[1].done, 32);
    EXPECT_EQ(outcome.progress[1].total, 34);
    EXPECT_THAT(logLines("layer=Off"), IsEmpty());
    EXPECT_THAT(logLines("layer=Invisible"), IsEmpty());
    EXPECT_THAT(logLines("layer=Generator"), IsEmpty());
    EXPECT_THAT(logLines("layer=Modifier"), IsEmpty());
    // Only the 30 ordinary dots become meshes. The disabled layer, the layer at zero opacity, the
    // generator and the effector are skipped.
    EXPECT_THAT(logLines("mesh render"), ElementsAre(testing::HasSubstr(" meshes=30 ")));
}

}  // namespace
