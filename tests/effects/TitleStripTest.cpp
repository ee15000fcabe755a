// The title strip each effect draws at the top of its controls: the icon, the title of its
// variant and the status line, as the host's drawing suites record them.
#include "EffectFixture.h"

namespace {

using qftest::EffectFixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// PF_Rect is left, top, right, bottom, so the strip is 300 wide and 56 high. Both text lines are
// cut to the frame width less 50, which gives 250 here.
constexpr PF_Rect kFrame{0, 0, 300, 56};
const std::string kTitleInk = "(0.84,0.89,0.92,1)";
const std::string kMutedInk = "(0.5,0.58,0.62,1)";
const std::string kAccentInk = "(0.16,0.67,0.88,1)";

// The title line as the default frame records it: 12 point in the title ink, at (44,20) from the
// frame's corner. A frame at (10,100) moves it to (54,120).
std::string title(const std::string& text, int width = 250) {
    return "text " + kTitleInk + " 12 \"" + text + "\" at (44,20) left end " + std::to_string(width);
}
// The status line sits 18 below the title and uses the muted ink.
std::string status(const std::string& text, int width = 250) {
    return "text " + kMutedInk + " 12 \"" + text + "\" at (44,38) left end " + std::to_string(width);
}

class TitleStripTest : public EffectFixture {
protected:
    // Draws the strip, which is parameter 1's control area, within the given frame.
    sim::EffectInstance::Drawn draw(size_t effect, PF_Rect frame = kFrame) {
        return instance(effect).drawControl(1, frame);
    }
    // The status line of a draw.
    static std::string statusOf(const sim::EffectInstance::Drawn& drawn) {
        // An empty list yields a text that no expected status equals. The check then fails with a
        // readable value instead of calling back() on an empty vector.
        return drawn.list.ops.empty() ? "(nothing)" : drawn.list.ops.back().text;
    }
};

TEST_F(TitleStripTest, TheControllerDrawsItsCellsItsModeAndItsLayersName) {
    Scene s;
    s.precomp("Sprites").moduleEffect(qftest::kControllerMatchName);
    open(s);
    // A new Controller's title is Arrange. With nothing wrong, its status is the layer's name.
    const sim::EffectInstance::Drawn drawn = draw(0);
    EXPECT_EQ(drawn.result.err, PF_Err_NONE);
    EXPECT_EQ(drawn.eventOutFlags, PF_EO_HANDLED_EVENT);
    // The icon is a three-by-two grid of 6x7 cells, 9 apart across and 11 down, starting at
    // (6,13). Only the first cell uses the muted ink.
    EXPECT_THAT(sim::describe(drawn.list),
                ElementsAre("fill winding " + kMutedInk + " rect(6,13 6x7)",
                            "fill winding " + kAccentInk + " rect(15,13 6x7)",
                            "fill winding " + kAccentInk + " rect(24,13 6x7)",
                            "fill winding " + kAccentInk + " rect(6,24 6x7)",
                            "fill winding " + kAccentInk + " rect(15,24 6x7)",
                            "fill winding " + kAccentInk + " rect(24,24 6x7)",
                            title("Arrange"), status("Sprites")));
    // Objects are made in this order and numbered as made: one brush per ink, one path per cell (4
    // to 9), then the font (10).
    std::vector<std::string> objects = {"new brush 1 " + kTitleInk, "new brush 2 " + kMutedInk,
                                        "new brush 3 " + kAccentInk};
    for (int path = 4; path <= 9; ++path) objects.push_back("new path " + std::to_string(path));
    objects.push_back("new font 10 12");
    // Each object is released in the order it was made, and objects.size() - 9 gives its number.
    // The first release is pushed when the list holds 10 entries, giving 1; the last is pushed at
    // 19, giving 10.
    for (const char* kind : {"brush", "brush", "brush", "path", "path", "path", "path", "path",
                             "path", "font"}) {
        objects.push_back(std::string("release ") + kind + " " +
                          std::to_string(objects.size() - 9));
    }
    EXPECT_THAT(drawn.list.objects, ElementsAreArray(objects));
}

TEST_F(TitleStripTest, TheModifierAndTheZoneStrokeTheirIconsWithThePen) {
    Scene s;
    s.precomp("Sprites")
        .moduleEffect(qftest::kControllerMatchName)
        .moduleEffect(qftest::kModifierMatchName)
        .moduleEffect(qftest::kZoneMatchName);
    open(s);
    // The frame at (10,100) shifts every coordinate. Its width is still 300, so both lines are
    // still cut at 250.
    const sim::EffectInstance::Drawn modifier = draw(1, {10, 100, 310, 156});
    // The modifier's icon is one stroked path, 1.7 wide: three horizontal lines, each with a short
    // upright tick.
    EXPECT_THAT(sim::describe(modifier.list),
                ElementsAre("stroke " + kAccentInk + " 1.7 move(17,114) line(42,114) move(22,111) "
                            "line(22,117) move(17,123) line(42,123) move(35,120) line(35,126) "
                            "move(17,132) line(42,132) move(22,129) line(22,135)",
                            "text " + kTitleInk + " 12 \"Transform Modifier\" at (54,120) left end 250",
                            "text " + kMutedInk + " 12 \"Sprites\" at (54,138) left end 250"));
    // After the three brushes comes a pen instead of one path per cell, so the single path is 5
    // and the font is 6.
    EXPECT_THAT(std::vector<std::string>(modifier.list.objects.begin() + 3, modifier.list.objects.begin() + 6),
                ElementsAre("new pen 4 " + kAccentInk + " 1.7", "new path 5", "new font 6 12"));

    const sim::EffectInstance::Drawn zone = draw(2);
    // The zone's icon is a 24x24 square with a diagonal, stroked as one path.
    EXPECT_THAT(sim::describe(zone.list),
                ElementsAre("stroke " + kAccentInk + " 1.7 rect(8,11 24x24) move(12,30) line(28,15)",
                            title("Linear Zone"), status("Sprites")));
    EXPECT_EQ(zone.list.objects.size(), 12u) << "six made, six released";
}

TEST_F(TitleStripTest, TheTitleNamesTheVariantClampedToItsItems) {
    struct Case {
        const char* matchName;
        const char* popup;
        double item;
        const char* title;
    };
    // Out-of-range values give an end item's title. Mode 7 titles like 2, Type 0 like the first
    // item and 9 like 3, and Shape -4 like the first item and 5 like 4.
    const Case cases[] = {
        {qftest::kControllerMatchName, "Mode", 1, "Repeat"},
        {qftest::kControllerMatchName, "Mode", 2, "Arrange"},
        {qftest::kControllerMatchName, "Mode", 7, "Arrange"},
        {qftest::kModifierMatchName, "Type", 0, "Transform Modifier"},
        {qftest::kModifierMatchName, "Type", 2, "Variation Modifier"},
        {qftest::kModifierMatchName, "Type", 3, "Sequence Modifier"},
        {qftest::kModifierMatchName, "Type", 9, "Sequence Modifier"},
        {qftest::kZoneMatchName, "Shape", -4, "Linear Zone"},
        {qftest::kZoneMatchName, "Shape", 2, "Sweep Zone"},
        {qftest::kZoneMatchName, "Shape", 3, "Box Zone"},
        {qftest::kZoneMatchName, "Shape", 4, "Spherical Zone"},
        {qftest::kZoneMatchName, "Shape", 5, "Spherical Zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + " " + std::to_string(c.item));
        Scene s;
        s.precomp("Sprites").moduleEffect(c.matchName);
        open(s);
        instance(0).setValue(instance(0).indexOf(c.popup), c.item);
        const sim::EffectInstance::Drawn drawn = draw(0);
        // Keeps the size_t index below from wrapping.
        ASSERT_GE(drawn.list.ops.size(), 2u);
        EXPECT_EQ(drawn.list.ops[drawn.list.ops.size() - 2].text, c.title);
    }
}

TEST_F(TitleStripTest, TheStatusLineSaysWhatIsWrongWithWhereTheEffectSits) {
    Scene s;
    s.scene.solid("Gray", 10, 10, {0.5, 0.5, 0.5, 1});
    s.main.layer("Backdrop").source("Gray").moduleEffect(qftest::kControllerMatchName);  // 0
    s.precomp("Twice")
        .moduleEffect(qftest::kControllerMatchName)   // 1
        .moduleEffect(qftest::kControllerMatchName);  // 2
    s.precomp("Alone").moduleEffect(qftest::kModifierMatchName);  // 3
    s.precomp("No modifier")
        .moduleEffect(qftest::kControllerMatchName)  // 4
        .moduleEffect(qftest::kZoneMatchName);       // 5
    s.precomp("Complete")
        .moduleEffect(qftest::kZoneMatchName)        // 6
        .moduleEffect(qftest::kModifierMatchName)    // 7
        .moduleEffect(qftest::kControllerMatchName); // 8
    s.precomp("").moduleEffect(qftest::kControllerMatchName);  // 9: never renamed
    open(s);
    // Effects 4 and 6 to 8 find nothing wrong and show their layer's name. "No modifier" is only
    // that precomposition's name, while its zone gets a message.
    const char* const expected[] = {"Precomposition required",
                                    "Use one Kivo Drift per precomp",
                                    "Use one Kivo Drift per precomp",
                                    "Apply Kivo Drift first",
                                    "No modifier",
                                    "Add a modifier above this zone",
                                    "Complete",
                                    "Complete",
                                    "Complete",
                                    "Artwork"};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const sim::EffectInstance::Drawn drawn = draw(i);
        EXPECT_EQ(drawn.result.err, PF_Err_NONE);
        EXPECT_EQ(statusOf(drawn), expected[i]);
    }
    // Messages use the same muted ink as the layer name, whose red is 0.5.
    EXPECT_EQ(draw(0).list.ops.back().color.red, 0.5f) << "in the muted ink";

    // With no layer given, even effect 8 on its complete layer reports a missing precomposition.
    instance(8).layerGiven = false;
    EXPECT_EQ(statusOf(draw(8)), "Precomposition required");
}

TEST_F(TitleStripTest, ANarrowFrameCutsBothLinesToNothing) {
    Scene s;
    s.precomp("Sprites").moduleEffect(qftest::kControllerMatchName);
    open(s);
    // The cut is the width less 50, floored at 0. So 51 gives 1, while 50, 49 and 20 all give 0
    // instead of a negative width.
    for (const auto& [width, cut] : {std::pair{50, 0}, std::pair{49, 0}, std::pair{20, 0}, std::pair{51, 1}}) {
        SCOPED_TRACE(width);
        const sim::EffectInstance::Drawn drawn = draw(0, {0, 0, width, 56});
        // The eight ops are six cells, then the title, then the status. Even at a zero width, both
        // lines are still drawn.
        ASSERT_EQ(drawn.list.ops.size(), 8u);
        EXPECT_EQ(drawn.list.ops[6].truncationWidth, cut);
        EXPECT_EQ(drawn.list.ops[7].truncationWidth, cut);
    }
}

TEST_F(TitleStripTest, OnlyTheStripsDrawEventIsTheEffectsOwn) {
    Scene s;
    s.precomp("Sprites").moduleEffect(qftest::kZoneMatchName);
    open(s);
    const auto before = suiteEvents();
    struct Case {
        PF_EventType type;
        PF_ParamIndex index;
        PF_EffectArea area;
    };
    // Each case changes one thing from the strip's draw: the event type, the parameter index or
    // the window area.
    const Case cases[] = {{PF_Event_DO_CLICK, 1, PF_EA_CONTROL},
                          {PF_Event_NEW_CONTEXT, 1, PF_EA_CONTROL},
                          {PF_Event_DRAW, 2, PF_EA_CONTROL},
                          {PF_Event_DRAW, 0, PF_EA_CONTROL},
                          {PF_Event_DRAW, 1, PF_EA_PARAM_TITLE}};
    for (const Case& c : cases) {
        PF_EventExtra extra{};
        extra.e_type = c.type;
        extra.effect_win = {c.index, c.area, kFrame};
        const sim::EffectInstance::Drawn drawn = instance(0).event(extra);
        EXPECT_EQ(drawn.result.err, PF_Err_NONE);
        EXPECT_EQ(drawn.eventOutFlags, 0);
        EXPECT_TRUE(drawn.list.objects.empty());
    }
    // An event the effect passes on acquires and releases no suite.
    EXPECT_EQ(suiteEvents(), before);
}

TEST_F(TitleStripTest, AFailedDrawReleasesEverythingAndIsNotHandled) {
    Scene s;
    s.precomp("Sprites").moduleEffect(qftest::kModifierMatchName);
    open(s);
    // The second DrawString, the status line, fails with 61, while the first, the title, succeeds.
    host().faults.failCall("DrawString", 2, 61);
    const sim::EffectInstance::Drawn drawn = draw(0);
    EXPECT_EQ(drawn.result.err, 61);
    EXPECT_EQ(drawn.eventOutFlags, 0);
    EXPECT_EQ(drawn.list.ops.size(), 2u) << "the icon and the title stay drawn";
    // After the failure, every object is still released in the order it was made.
    EXPECT_THAT(std::vector<std::string>(drawn.list.objects.end() - 6, drawn.list.objects.end()),
                ElementsAre("release brush 1", "release brush 2", "release brush 3",
                            "release pen 4", "release path 5", "release font 6"));

    host().faults.clear();
    // The path suite is checked before any object is made. When it is missing, the draw answers
    // PF_Err_BAD_CALLBACK_PARAM without telling the user.
    host().suites.makeMissing("DRAWBOT Path Suite", 1);
    const sim::EffectInstance::Drawn missing = draw(0);
    EXPECT_EQ(missing.result.err, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(missing.result.out.out_flags, 0) << "no message";
    EXPECT_TRUE(missing.list.objects.empty());
    EXPECT_THAT(host().reports, IsEmpty());
}

// Every host call of a draw failing in turn: the draw fails with the host's code (a suite
// that can't be had, with 516), except where something is only being given back, and
// nothing is left behind.
TEST_F(TitleStripTest, EveryHostCallOfADrawFailingInTurnLeavesNothingBehind) {
    Scene s;
    s.precomp("Complete")
        .moduleEffect(qftest::kControllerMatchName)
        .moduleEffect(qftest::kModifierMatchName)
        .moduleEffect(qftest::kZoneMatchName);
    open(s);
    // Fails each host call of the zone's draw in turn. ReleaseObject is the one call whose failure
    // the draw may pass over, and the returned set must name it.
    const std::set<std::string> ignored =
        failEachHostCallInTurn([&] { return draw(2).result.err; }, {"ReleaseObject"});
    EXPECT_THAT(ignored, ::testing::Contains("ReleaseObject"));
}

}  // namespace
