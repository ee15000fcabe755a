// Applying the effects: only a precomposition layer takes them, and applying one queues an
// update of its layer for the companion script.
#include "AssetTestSupport.h"
#include "EffectFixture.h"
#include "support/TempFolder.h"

namespace {

using qftest::EffectFixture;
using ::testing::ElementsAre;
using ::testing::Each;

using SequenceSetupTest = EffectFixture;

TEST_F(SequenceSetupTest, EveryEffectRefusesALayerThatIsNotAPrecomposition) {
    startModule();
    qftest::TempFolder folder;
    qf::test::writeFile(folder / "photo.png", qf::test::encodeImage(4, 4, qf::test::solidRgba(4, 4, 9, 9, 9, 255)));
    Scene s;
    s.scene.solid("Gray", 50, 50, {0.5, 0.5, 0.5, 1});
    s.scene.footage("Photo", (folder / "photo.png").string());
    const char* const all[] = {qftest::kControllerMatchName, qftest::kModifierMatchName,
                               qftest::kZoneMatchName};
    struct Case {
        const char* what;
        sim::LayerBuilder layer;
    };
    Case cases[] = {
        {"footage", s.main.layer("Photo").source("Photo")},
        {"solid", s.main.layer("Backdrop").source("Gray")},
        {"null", s.main.layer("Null 1").source("Gray").null()},
        {"text", s.main.layer("Title").text()},
    };
    // All three effects go on every layer, giving 4 × 3 = 12 instances, created layer by layer.
    for (Case& c : cases) {
        for (const char* matchName : all) c.layer.moduleEffect(matchName);
    }
    open(s);

    ASSERT_EQ(host().effects.instanceCount(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        // i / 3 picks the layer case and i % 3 the effect, matching the order in which the effects
        // were added.
        SCOPED_TRACE(std::string(cases[i / 3].what) + " " + all[i % 3]);
        const sim::EffectCommandResult& applied = instance(i).applied();
        EXPECT_EQ(applied.err, PF_Err_BAD_CALLBACK_PARAM);
        EXPECT_STREQ(applied.out.return_msg, qftest::kNeedsPrecomp);
        EXPECT_EQ(applied.out.out_flags, PF_OutFlag_DISPLAY_ERROR_MESSAGE);
    }
    // One report per refusal, all with the same message.
    EXPECT_EQ(host().reports.size(), 12u);
    EXPECT_THAT(host().reports, Each(std::string(qftest::kNeedsPrecomp)));
    EXPECT_EQ(drainedActions(), "[]");
}

TEST_F(SequenceSetupTest, APrecompositionLayerTakesEachEffectAndQueuesOneUpdate) {
    startModule();
    Scene s;
    const uint32_t sprites = s.precomp("Sprites")
                                 .moduleEffect(qftest::kControllerMatchName)
                                 .moduleEffect(qftest::kModifierMatchName)
                                 .moduleEffect(qftest::kZoneMatchName)
                                 .id();
    // Four instances in all: three on "Sprites" and one on "Other".
    const uint32_t other = s.precomp("Other").moduleEffect(qftest::kZoneMatchName).id();
    open(s);

    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(instance(i).applied().err, PF_Err_NONE);
        EXPECT_EQ(instance(i).applied().out.out_flags, 0);
    }
    // One update per layer, not per effect: "Sprites" queues a single [layer,0,0] entry despite
    // carrying three effects.
    EXPECT_EQ(drainedActions(), "[[" + std::to_string(sprites) + ",0,0],[" +
                                    std::to_string(other) + ",0,0]]");
    EXPECT_TRUE(host().reports.empty());
}

TEST_F(SequenceSetupTest, AProjectOpenedOnlyToRenderQueuesNothing) {
    startModule();
    // With renderOnly set, applying still succeeds but queues nothing.
    host().effects.renderOnly = true;
    Scene s;
    s.precomp("Sprites").moduleEffect(qftest::kControllerMatchName);
    open(s);
    EXPECT_EQ(instance(0).applied().err, PF_Err_NONE);
    EXPECT_EQ(drainedActions(), "[]");
}

TEST_F(SequenceSetupTest, AnEffectGivenNoLayerIsRefusedLikeOneOnTheWrongLayer) {
    startModule();
    // An instance with no layer is applied directly and gets the same refusal and message as a
    // wrong layer.
    sim::EffectInstance& loose = host().effects.addInstanceWithoutLayer(qftest::kModifierMatchName);
    const sim::EffectCommandResult result = loose.apply();
    EXPECT_EQ(result.err, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_STREQ(result.out.return_msg, qftest::kNeedsPrecomp);
    EXPECT_EQ(drainedActions(), "[]");
}

// Resolving the layer asks the PF Interface, Layer and Item suites in this order, and
// releases them in reverse.
TEST_F(SequenceSetupTest, ResolvesTheLayerThroughThreeSuitesReleasedInReverse) {
    Scene s;
    s.precomp("Sprites").moduleEffect(qftest::kZoneMatchName);
    // Suite events logged before opening are counted and skipped, so only the resolution's first
    // six events are compared.
    setUp(qftest::kZoneMatchName);
    const auto before = suiteEvents().size();
    open(s);
    const auto events = suiteEvents();
    EXPECT_THAT(std::vector<std::string>(events.begin() + before, events.begin() + before + 6),
                ElementsAre("+AEGP PF Interface Suite 1", "+AEGP Layer Suite 15",
                            "+AEGP Item Suite 14", "-AEGP Item Suite 14", "-AEGP Layer Suite 15",
                            "-AEGP PF Interface Suite 1"));
}

TEST_F(SequenceSetupTest, ASceneFileAppliesTheEffectsItNames) {
    startModule();
    qftest::TempFolder folder;
    // The third effect entry has no matchName, and only two instances are expected from this
    // scene.
    qf::test::writeFile(folder / "scene.json", std::string(R"({"items": [
        {"comp": "Artwork", "width": 10, "height": 10},
        {"comp": "Main", "width": 100, "height": 100, "layers": [
          {"name": "Sprites", "source": "Artwork", "effects": [
            {"matchName": "Tarnveld.Quillform.Controller", "values": {"Mode": 1, "Instance ID": 4}},
            {"matchName": "Tarnveld.Quillform.Effector"},
            {"name": "QF Count", "value": 3}]}]}]})"));
    simulator.loadScene(folder / "scene.json");

    ASSERT_EQ(host().effects.instanceCount(), 2u);
    sim::EffectInstance& controller = instance(0);
    EXPECT_EQ(controller.plugin().properties.matchName, qftest::kControllerMatchName);
    EXPECT_EQ(controller.params()[controller.indexOf("Mode")].def.u.pd.value, 1);
    // Parameter 2 holds the scene's "Instance ID" value of 4.
    EXPECT_EQ(controller.params()[2].def.u.fs_d.value, 4.0);
    EXPECT_EQ(controller.effect()->name, "Kivo Drift");
    EXPECT_EQ(controller.effect()->params.size(), 81u);
    EXPECT_EQ(instance(1).effect()->name, "Kivo Drift Modifier");
    // The update queued on applying carries 0 as its instance id, even though "Instance ID" is 4.
    EXPECT_EQ(drainedActions(), "[[" + std::to_string(controller.layer()->id) + ",0,0]]");
}

}  // namespace
