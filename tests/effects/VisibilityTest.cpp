// Which parameters each effect shows for the choices in its popups, through the hidden flag
// of their streams (a hidden group hides what it holds).
#include "EffectFixture.h"

namespace {

using qftest::EffectFixture;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class VisibilityTest : public EffectFixture {
protected:
    // The effect on a precomposition layer, with the popups set as given, after the host's
    // parameter UI update.
    sim::EffectInstance& applied(const char* matchName,
                                 std::vector<std::pair<std::string, double>> values) {
        // Each call builds a fresh scene, so every case starts from a newly applied effect with
        // only the given popups set.
        Scene s;
        s.precomp("Sprites").moduleEffect(matchName, std::move(values));
        open(s);
        sim::EffectInstance& effect = instance(0);
        EXPECT_EQ(effect.updateParamsUi().err, PF_Err_NONE);
        return effect;
    }

    // The parameters the user can't see, but for those no one ever sees (the hidden floats,
    // the legacy point) and group ends.
    static std::vector<std::string> hidden(sim::EffectInstance& effect) {
        // Names come out in parameter order, and ElementsAreArray checks order. Each expected list
        // must therefore follow the parameters' order.
        std::vector<std::string> names;
        // Index 0 is the effect's input layer, not one of its controls.
        for (size_t i = 1; i < effect.params().size(); ++i) {
            const PF_ParamDef& def = effect.params()[i].def;
            // Leaves out what the popups never decide: parameters invisible by definition, and
            // group ends.
            if ((def.ui_flags & PF_PUI_INVISIBLE) != 0 || def.param_type == PF_Param_GROUP_END) continue;
            // isShown counts a parameter inside a hidden group as hidden. A hidden group is
            // therefore listed along with everything it holds.
            if (!effect.isShown(static_cast<int>(i))) names.push_back(sim::paramName(def));
        }
        return names;
    }
};

// The material group and all it holds, each listed because each is hidden along with the group.
const std::vector<std::string> kMaterial = {"Material", "Base Color", "Metallic", "Roughness",
                                            "Use Model Materials", "Texture", "Texture Reset"};

// Concatenates the parts in the order given, which keeps the parameter order the expected lists
// need.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(VisibilityTest, TheControllerShowsWhatItsModeLayoutAndGeometryUse) {
    const std::vector<std::string> spacing = {"Spacing", "Spacing X", "Spacing Y", "Spacing Z"};
    const std::vector<std::string> grid = {"Grid", "Grid X", "Grid Y", "Grid Z"};
    const std::vector<std::string> radial = {"Radius", "Angle", "Start Angle"};
    struct Case {
        const char* state;
        double mode, layout, geometry;
        std::vector<std::string> hidden;
    };
    // Mode 1 is Repeat and 2 is Arrange; Arrange hides Layout, Count, Center, Align, Seed and all
    // spacing, grid and radial controls. Under Repeat, layout 1 shows spacing, 2 the radial
    // controls and Align, 3 the grid without Grid Z, and 4 the whole grid. Geometry 1 hides the
    // material and Relink, 2 shows the material without Use Model Materials, and 7 shows all of
    // it; geometries 2 and 7 hide Sources and Selection.
    const Case cases[] = {
        {"a new Controller: Arrange", 2, 1, 1,
         join({{"Layout", "Sources", "Selection", "Count"}, spacing, grid, radial,
               {"Center", "Align", "Seed"}, kMaterial, {"Relink"}})},
        {"Repeat, Linear", 1, 1, 1, join({grid, radial, {"Align"}, kMaterial, {"Relink"}})},
        {"Repeat, Radial", 1, 2, 1, join({spacing, grid, kMaterial, {"Relink"}})},
        {"Repeat, Grid 2D", 1, 3, 1, join({{"Grid Z"}, radial, {"Align"}, kMaterial, {"Relink"}})},
        {"Repeat, Grid 3D", 1, 4, 1, join({radial, {"Align"}, kMaterial, {"Relink"}})},
        {"Repeat, Cube", 1, 1, 2,
         join({{"Sources", "Selection"}, grid, radial, {"Align", "Use Model Materials", "Relink"}})},
        {"Repeat, Imported model", 1, 1, 7,
         join({{"Sources", "Selection"}, grid, radial, {"Align"}})},
        {"Arrange, Grid 3D, Imported model", 2, 4, 7,
         join({{"Layout", "Sources", "Selection", "Count"}, spacing, grid, radial,
               {"Center", "Align", "Seed"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        sim::EffectInstance& controller = applied(
            qftest::kControllerMatchName,
            {{"Mode", c.mode}, {"Layout", c.layout}, {"Geometry Type", c.geometry}});
        EXPECT_THAT(hidden(controller), ElementsAreArray(c.hidden));
    }
}

TEST_F(VisibilityTest, TheModifierShowsSeedForVariationAndStepOffsetForSequence) {
    // Type 1 shows neither, 2 (Variation) shows only Seed, and 3 (Sequence) shows only Step
    // Offset.
    const std::pair<double, std::vector<std::string>> cases[] = {
        {1, {"Seed", "Step Offset"}}, {2, {"Step Offset"}}, {3, {"Seed"}}};
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        EXPECT_THAT(hidden(applied(qftest::kModifierMatchName, {{"Type", type}})),
                    ElementsAreArray(expected));
    }
}

TEST_F(VisibilityTest, TheZoneShowsItsSweepOnlyForTheRadialSweep) {
    // Only shape 2 shows the sweep controls; its empty list means nothing is hidden.
    const std::pair<double, std::vector<std::string>> cases[] = {
        {1, {"Sweep", "Sweep Rotation"}}, {2, {}}, {3, {"Sweep", "Sweep Rotation"}},
        {4, {"Sweep", "Sweep Rotation"}}};
    for (const auto& [shape, expected] : cases) {
        SCOPED_TRACE(shape);
        EXPECT_THAT(hidden(applied(qftest::kZoneMatchName, {{"Shape", shape}})),
                    ElementsAreArray(expected));
    }
}

// Only flags that differ change, never as an undo step, and the parameters no one sees are
// never touched.
TEST_F(VisibilityTest, ChangesOnlyTheFlagsThatDifferAndLeavesTheRestAlone) {
    // With no popup set, this matches the first Controller case: 4 + 4 + 4 + 3 + 3 + 7 + 1 = 26
    // hidden parameters, with one change each.
    sim::EffectInstance& controller = applied(qftest::kControllerMatchName, {});
    const auto first = controller.flagChanges();
    EXPECT_EQ(first.size(), 26u) << "one for each record a new Controller hides";
    // Each change sets the hidden flag outside the undo history, and only on a parameter the user
    // could otherwise see.
    for (const auto& change : first) {
        EXPECT_EQ(change.flag, AEGP_DynStreamFlag_HIDDEN);
        EXPECT_TRUE(change.set);
        EXPECT_FALSE(change.undoable);
        const PF_ParamDef& def = controller.params()[change.index].def;
        EXPECT_EQ(def.ui_flags & PF_PUI_INVISIBLE, 0) << sim::paramName(def);
    }
    // An update with nothing new adds no change, since each flag already matches.
    ASSERT_EQ(controller.updateParamsUi().err, PF_Err_NONE);
    EXPECT_EQ(controller.flagChanges().size(), first.size()) << "nothing changes the second time";

    // Repeat, with the default layout and geometry, shows ten parameters that Arrange hid. Only
    // those ten are cleared; the other sixteen get no new change.
    controller.setValue(controller.indexOf("Mode"), 1);
    ASSERT_EQ(controller.updateParamsUi().err, PF_Err_NONE);
    std::vector<std::string> shown;
    // Starting at the old size reads only the changes this update made.
    for (size_t i = first.size(); i < controller.flagChanges().size(); ++i) {
        const auto& change = controller.flagChanges()[i];
        EXPECT_FALSE(change.set);
        shown.push_back(sim::paramName(controller.params()[change.index].def));
    }
    EXPECT_THAT(shown, ElementsAreArray({"Layout", "Sources", "Selection", "Count", "Spacing",
                                         "Spacing X", "Spacing Y", "Spacing Z", "Center", "Seed"}));
}

TEST_F(VisibilityTest, EveryStreamTakenIsGivenBackWithTheSuitesInReverseOrder) {
    Scene s;
    s.precomp("Sprites").moduleEffect(qftest::kZoneMatchName);
    open(s);
    // Taken after opening, so only what this update acquires is compared.
    const auto before = suiteEvents().size();
    const int streams = host().calls.count("AEGP_GetNewEffectStreamByIndex");
    ASSERT_EQ(instance(0).updateParamsUi().err, PF_Err_NONE);
    // All but the strip, the hidden floats, the group ends and the legacy point: 25 of 36.
    EXPECT_EQ(host().calls.count("AEGP_GetNewEffectStreamByIndex") - streams, 25);
    // Both counts cover the whole run, opening included, so every stream taken so far was
    // disposed.
    EXPECT_EQ(host().calls.count("AEGP_DisposeStream"), host().calls.count("AEGP_GetNewEffectStreamByIndex"));
    const auto events = suiteEvents();
    // The four suites are acquired once for the whole update and released in reverse order.
    EXPECT_THAT(std::vector<std::string>(events.begin() + before, events.end()),
                ElementsAreArray({"+AEGP PF Interface Suite 1", "+AEGP Effect Suite 5",
                                  "+AEGP Stream Suite 11", "+AEGP Dynamic Stream Suite 5",
                                  "-AEGP Dynamic Stream Suite 5", "-AEGP Stream Suite 11",
                                  "-AEGP Effect Suite 5", "-AEGP PF Interface Suite 1"}));
}

}  // namespace

namespace {

// The host's side of hiding: a hidden group start hides every parameter up to its group end.
TEST_F(VisibilityTest, AHiddenGroupHidesWhatItHolds) {
    Scene s;
    s.precomp("Sprites").moduleEffect(qftest::kModifierMatchName);
    open(s);
    sim::EffectInstance& modifier = instance(0);
    // Transform is a group that holds a nested group with Rotation X, and also holds Opacity;
    // Appearance comes after Transform's end.
    const int transform = modifier.indexOf("Transform");
    const int rotationX = modifier.indexOf("Rotation X");
    const int appearance = modifier.indexOf("Appearance");
    ASSERT_TRUE(modifier.isShown(rotationX));
    // Only the group start is flagged; what it holds is hidden through the host's group rule.
    modifier.setStreamFlag(transform, AEGP_DynStreamFlag_HIDDEN, true, false);
    EXPECT_FALSE(modifier.isShown(transform));
    EXPECT_FALSE(modifier.isShown(rotationX)) << "inside a group inside the hidden one";
    EXPECT_FALSE(modifier.isShown(modifier.indexOf("Opacity")));
    EXPECT_TRUE(modifier.isShown(appearance)) << "after the hidden group's end";
    EXPECT_FALSE(modifier.isShown(modifier.indexOf("Instance ID"))) << "invisible by its definition";
}

}  // namespace
