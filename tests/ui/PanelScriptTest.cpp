// The panel and the companion script: the panel filled from the script's panel data, and
// each button's call to the script, as a user meets them in the open panel.
#include "PanelFixture.h"
#include "support/ErrorOf.h"
#include "ui/PanelData.h"

namespace {

using qftest::PanelFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// One button to press and the exact script text its press must send; `id` is the control id handed
// to `press`, and `sent` is compared character for character, so its numbers keep the six decimals
// the panel writes.
struct ButtonCase {
    int id;
    std::string sent;  // the panel action's text
};

class PanelScriptTest : public PanelFixture {
protected:
    // Presses each button in turn: it sends its panel action, then asks for the panel data,
    // and shows `answer` (when given) on the status line.
    void expectEachSends(sim::PanelContainer& panel, const std::vector<ButtonCase>& cases,
                         const wchar_t* answer = nullptr) {
        for (const ButtonCase& c : cases) {
            // Cleared before each press so the check below sees only this button's scripts, not
            // those of the buttons pressed before it.
            sentScripts.clear();
            // Blanking the status first means a matching `answer` must come from this press, not
            // be left over from the one before.
            SetWindowTextW(control(panel, qf::panel::kStatus), L"");
            press(panel, c.id);
            // Every press is expected to send exactly two scripts in this order: the action, then
            // the refresh that asks for the panel data again. The id is streamed so a failure
            // names the button.
            EXPECT_THAT(sentScripts, ElementsAre(c.sent, "Quillform.panelData();")) << c.id;
            if (answer) {
                EXPECT_EQ(status(panel), answer) << c.id;
            }
        }
    }

    // Opens the panel on these panel data; the texts sent while opening are forgotten.
    sim::PanelContainer& openWith(const std::string& panelData) {
        // The reply must be in place before opening, because opening the panel already asks the
        // companion for its panel data.
        companion().setReply("panelData", panelData);
        sim::PanelContainer& panel = openPanel();
        // Drops the panel-data request made while opening, so a test's first expectation counts
        // only what its own presses send.
        sentScripts.clear();
        return panel;
    }

public:
    static int comboSelection(sim::PanelContainer& panel, int id) {
        // CB_GETCURSEL answers CB_ERR (-1) when no item is selected, which the tests below compare
        // against.
        return static_cast<int>(SendMessageW(control(panel, id), CB_GETCURSEL, 0, 0));
    }
    static int listSelection(sim::PanelContainer& panel) {
        return static_cast<int>(SendMessageW(control(panel, qf::panel::kObjects), LB_GETCURSEL, 0, 0));
    }
    static std::wstring status(sim::PanelContainer& panel) {
        return textOf(control(panel, qf::panel::kStatus));
    }
    // What the standard integer conversion says of `text`.
    static std::wstring conversionMessage(const std::string& text) {
        // std::stoi throws std::invalid_argument for text with no leading number and
        // std::out_of_range past the int range; both derive from std::logic_error, so one handler
        // yields whichever message the standard library gives, and tests need not hard-code it.
        try {
            (void)std::stoi(text);
        } catch (const std::logic_error& e) {
            const std::string what = e.what();
            // Widens byte by byte, one wchar_t per char, to match the status text the panel shows.
            return std::wstring(what.begin(), what.end());
        }
        // Returned only when the whole conversion succeeded, so a test expecting an error message
        // cannot match it by accident.
        return L"(read)";
    }
};

TEST_F(PanelScriptTest, FillsListsSelectionsAndFieldsFromThePanelData) {
    // Each line is `letter|id|text`: S adds a source-combo item, O an object-list item, and V sets
    // a named value. Names are percent-escaped, so "Comp%201" shows as "Comp 1" and the escaped
    // bytes of the second source as an em dash. Mode and quality count from 1 (mode 3 is "2D
    // grid", the third item; quality 2 is "Final"), while sourceMode and sourceOrder count from 0
    // (1 picks the second item of each).
    sim::PanelContainer& panel = openWith(
        "S|7|Comp%201\nS|8|Logo%20%E2%80%94%20B\nO|31|Clone%20A\nO|32|Clone%20B\n"
        "V|mode|3\nV|quality|2\nV|sourceMode|1\nV|sourceOrder|1\nV|mesh|torus\n"
        "V|count|24\nV|capacity|3%200\nV|sx|1.5\nV|sy|-2\nV|sz|0\n"
        "V|source|8\nV|selected|32\nV|name|Repeat%201");
    EXPECT_THAT(itemsOf(control(panel, qf::panel::kSource), true), ElementsAre(L"Comp 1", L"Logo \u2014 B"));
    // `source` 8 is the id of the second S line, so the combo selects index 1.
    EXPECT_EQ(comboSelection(panel, qf::panel::kSource), 1);
    EXPECT_THAT(itemsOf(control(panel, qf::panel::kObjects), false), ElementsAre(L"Clone A", L"Clone B"));
    // `selected` 32 is the second O line's id, giving list index 1.
    EXPECT_EQ(listSelection(panel), 1);
    EXPECT_EQ(textOf(control(panel, qf::panel::kLayoutMode)), L"2D grid");
    EXPECT_EQ(textOf(control(panel, qf::panel::kQuality)), L"Final");
    EXPECT_EQ(textOf(control(panel, qf::panel::kSourceMode)), L"Children / variants");
    EXPECT_EQ(textOf(control(panel, qf::panel::kSourceOrder)), L"Seeded random");
    // The lower-case mesh key "torus" picks the item shown as "Torus".
    EXPECT_EQ(textOf(control(panel, qf::panel::kGeometry)), L"Torus");
    EXPECT_EQ(textOf(control(panel, qf::panel::kCount)), L"24");
    EXPECT_EQ(textOf(control(panel, qf::panel::kCapacity)), L"3%200");  // shown as it came
    EXPECT_EQ(textOf(control(panel, qf::panel::kSpacingX)), L"1.5");
    EXPECT_EQ(textOf(control(panel, qf::panel::kSpacingY)), L"-2");
    EXPECT_EQ(textOf(control(panel, qf::panel::kSpacingZ)), L"0");
    // The `name` value goes to the status line, decoded like the list names.
    EXPECT_EQ(status(panel), L"Repeat 1");
    // Ids are kept in the same order as the visible items, so an action can send the id of
    // whatever index is selected, as the source button's `id:12` shows further down.
    EXPECT_EQ(qftest::PanelFixture::stateOf(panel).sourceIds, (std::vector<int>{7, 8}));
    EXPECT_EQ(qftest::PanelFixture::stateOf(panel).objectIds, (std::vector<int>{31, 32}));
}

// One panel-data text and the checks run on the panel opened with it; `name` also becomes the
// generated test's name.
struct DataCase {
    const char* name;
    std::string data;
    void (*check)(sim::PanelContainer&);
};

// Derives from the script test to reuse `openWith` and the static readers, and from
// WithParamInterface to receive a DataCase.
class PanelDataCaseTest : public PanelScriptTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(PanelDataCaseTest, Fills) {
    sim::PanelContainer& panel = openWith(GetParam().data);
    GetParam().check(panel);
}

using T = PanelScriptTest;
INSTANTIATE_TEST_SUITE_P(
    PanelData, PanelDataCaseTest,
    ::testing::Values(
        DataCase{"SelectedSourceIsChosen", "S|7|Comp%201\nV|source|7",
                 [](auto& p) {
                     // The single S line's id matches `source`, so its decoded name is both shown
                     // and selected at index 0.
                     EXPECT_EQ(T::textOf(T::control(p, qf::panel::kSource)), L"Comp 1");
                     EXPECT_EQ(T::comboSelection(p, qf::panel::kSource), 0);
                 }},
        DataCase{"UnknownSourceChoosesTheFirst", "S|5|A\nS|7|B\nV|source|9",
                 [](auto& p) { EXPECT_EQ(T::comboSelection(p, qf::panel::kSource), 0); }},
        DataCase{"NameWithTwoFieldsIsIgnored", "V|name|",
                 [](auto& p) { EXPECT_EQ(T::status(p), L"Select a generator to begin."); }},
        DataCase{"NameWithAnEmptyThirdFieldClearsTheStatus", "V|name||",
                 [](auto& p) { EXPECT_EQ(T::status(p), L""); }},
        DataCase{"ModeOneIsLinear", "V|mode|3\nV|mode|1",
                 [](auto& p) { EXPECT_EQ(T::textOf(T::control(p, qf::panel::kLayoutMode)), L"Linear"); }},
        DataCase{"ModeOutsideTheListSelectsNothing", "V|mode|0",
                 [](auto& p) { EXPECT_EQ(T::comboSelection(p, qf::panel::kLayoutMode), -1); }},
        DataCase{"MeshMatchesExactly", "V|mesh|plane\nV|mesh|Cube",
                 [](auto& p) { EXPECT_EQ(T::textOf(T::control(p, qf::panel::kGeometry)), L"Plane"); }},
        DataCase{"FieldsAfterTheThirdAreIgnored", "S|3|Name|extra|more",
                 [](auto& p) {
                     // Only the third field is the name; "extra" and "more" are not appended to
                     // it.
                     EXPECT_THAT(T::itemsOf(T::control(p, qf::panel::kSource), true), ElementsAre(L"Name"));
                 }},
        DataCase{"OnlyOneLetterRecordsCount", "X|1|y\nSS|2|z\n|S|3\nS\nO|4",
                 [](auto& p) {
                     EXPECT_THAT(T::itemsOf(T::control(p, qf::panel::kSource), true), IsEmpty());
                     EXPECT_THAT(T::itemsOf(T::control(p, qf::panel::kObjects), false), IsEmpty());
                 }},
        DataCase{"AnUnlistedSelectedObjectLeavesNoSelection", "O|5|Five\nV|selected|6",
                 [](auto& p) { EXPECT_EQ(T::listSelection(p), -1); }},
        // A number that can't be read stops the reading: the lines before it are shown, no
        // later line is, no selection is made, and the status line says why.
        DataCase{"AnUnreadableNumberStopsTheReading",
                 "S|7|Good\nS|8x|Eight\nO| 12|Twelve\nV|mode|3\nV|name|Before\nV|source|8\n"
                 "V|mode|zz\nS|9|After\nV|quality|2",
                 [](auto& p) {
                     EXPECT_THAT(T::itemsOf(T::control(p, qf::panel::kSource), true),
                                 ElementsAre(L"Good", L"Eight"));
                     EXPECT_EQ(T::stateOf(p).sourceIds, (std::vector<int>{7, 8}));
                     EXPECT_THAT(T::itemsOf(T::control(p, qf::panel::kObjects), false), ElementsAre(L"Twelve"));
                     EXPECT_EQ(T::textOf(T::control(p, qf::panel::kLayoutMode)), L"2D grid");
                     EXPECT_EQ(T::textOf(T::control(p, qf::panel::kQuality)), L"Preview");
                     EXPECT_EQ(T::comboSelection(p, qf::panel::kSource), -1);
                     EXPECT_EQ(T::status(p), T::conversionMessage("zz"));
                 }},
        DataCase{"AnIdPastTheIntegerRangeStopsTheReading", "S|1|One\nS|99999999999|Big\nS|2|Two",
                 [](auto& p) {
                     EXPECT_THAT(T::itemsOf(T::control(p, qf::panel::kSource), true), ElementsAre(L"One"));
                     EXPECT_EQ(T::status(p), T::conversionMessage("99999999999"));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A refresh replaces both lists and their id vectors rather than appending to them, and an
// exception thrown by the script ends up, message included, on the status line.
TEST_F(PanelScriptTest, RefreshReplacesTheListsAndAskedDataFailuresShowOnTheStatusLine) {
    sim::PanelContainer& panel = openWith("S|1|One\nS|2|Two\nO|3|Three");
    companion().setReply("panelData", "S|4|Four");
    press(panel, qf::panel::kRefresh);
    EXPECT_THAT(sentScripts, ElementsAre("Quillform.panelData();"));
    EXPECT_THAT(itemsOf(control(panel, qf::panel::kSource), true), ElementsAre(L"Four"));
    // The new data has no O lines, so the old object "Three" and its id 3 must be gone.
    EXPECT_THAT(itemsOf(control(panel, qf::panel::kObjects), false), IsEmpty());
    EXPECT_EQ(stateOf(panel).sourceIds, std::vector<int>{4});
    EXPECT_THAT(stateOf(panel).objectIds, IsEmpty());

    companion().setThrow("panelData", "The project is closing");
    press(panel, qf::panel::kRefresh);
    EXPECT_THAT(status(panel), HasSubstr(L"The project is closing"));
}

// Creation still reports success when the first panel-data request throws, and the panel opens
// with the script's message on its status line.
TEST_F(PanelScriptTest, APanelWhoseFirstRefreshFailsStillOpensAndSaysWhy) {
    companion().setThrow("panelData", "No project is open");
    sim::PanelContainer& panel = openPanel();
    ASSERT_EQ(host().panels.creations().size(), 1u);
    EXPECT_EQ(host().panels.creations()[0].result, A_Err_NONE);
    EXPECT_THAT(status(panel), HasSubstr(L"No project is open"));
}

// With this data, combo-based values come from the selections (source id 12, sourceMode 1 sent as
// "children", sourceOrder 1 as "random", mode 3), and object buttons use selected id 22. The
// count, pool and spacing edits keep their defaults of 10, 10 and 120/0/0, written with six
// decimals. Effector buttons 118–120 send types 1–3, and field buttons 121–124 send types 1–4.
TEST_F(PanelScriptTest, EachButtonSendsItsPanelActionThenRefreshesAndShowsTheAnswer) {
    const std::string data =
        "S|11|A\nS|12|B\nO|21|x\nO|22|y\nV|source|12\nV|selected|22\nV|sourceMode|1\n"
        "V|sourceOrder|1\nV|mesh|torus\nV|quality|2\nV|mode|3\nV|name|Generator%201";
    sim::PanelContainer& panel = openWith(data);
    companion().setReply("panelAction", "Done");
    const std::string action = "Quillform.panelAction(";
    const std::vector<ButtonCase> cases = {
        {102, action + "\"cloner\",{count:10.000000});"},
        {103, action + "\"fracture\",{count:10.000000});"},
        {110, action + "\"layout\",{mode:3,count:10.000000,capacity:10.000000,"
                       "spacing:[120.000000,0.000000,0.000000]});"},
        {114, action + "\"source\",{id:12,mode:\"children\",selection:\"random\"});"},
        {116, action + "\"mesh\",{mesh:\"torus\"});"},
        {117, action + "\"unique\",{});"},
        {118, action + "\"effector\",{type:1});"},
        {119, action + "\"effector\",{type:2});"},
        {120, action + "\"effector\",{type:3});"},
        {121, action + "\"field\",{type:1});"},
        {122, action + "\"field\",{type:2});"},
        {123, action + "\"field\",{type:3});"},
        {124, action + "\"field\",{type:4});"},
        {125, action + "\"controls\",{id:22});"},
        {126, action + "\"select\",{id:22});"},
        {128, action + "\"up\",{id:22});"},
        {129, action + "\"down\",{id:22});"},
        {130, action + "\"remove\",{id:22});"},
        {132, action + "\"quality\",{quality:2});"},
    };
    // Although every press is followed by a refresh whose data carries the name "Generator 1", the
    // status must end with the action's reply.
    expectEachSends(panel, cases, L"Done");  // the answer, not the data's name
    // The calls reach the script as it reads them.
    const auto calls = companion().callsOf("panelAction");
    // One recorded call per button, so none was dropped or doubled.
    ASSERT_EQ(calls.size(), cases.size());
    // Index 3 is the source button (114); its unquoted keys arrive at the script as ordinary JSON
    // object keys.
    EXPECT_EQ(calls[3].args.dump(), R"(["source",{"id":12,"mode":"children","selection":"random"}])");
}

TEST_F(PanelScriptTest, WithoutAProjectButtonsSendTheBuiltInValues) {
    // Empty data: the combos keep their first items, so mode 1, mesh "cube" and quality 1 are
    // sent, and with no object selected Remove still sends id 0.
    sim::PanelContainer& panel = openWith("");
    const std::string action = "Quillform.panelAction(";
    expectEachSends(panel, {
        {102, action + "\"cloner\",{count:10.000000});"},
        {110, action + "\"layout\",{mode:1,count:10.000000,capacity:10.000000,"
                       "spacing:[120.000000,0.000000,0.000000]});"},
        {116, action + "\"mesh\",{mesh:\"cube\"});"},
        {130, action + "\"remove\",{id:0});"},
        {132, action + "\"quality\",{quality:1});"},
    });
}

// Assign source with an empty source combo only shows a prompt. Set geometry with no geometry
// selected does nothing at all, leaving even the status untouched.
TEST_F(PanelScriptTest, ButtonsWithoutTheirSelectionSendNothing) {
    sim::PanelContainer& panel = openWith("");
    press(panel, qf::panel::kAssignSource);
    EXPECT_EQ(status(panel), L"Choose a source composition.");

    SetWindowTextW(control(panel, qf::panel::kStatus), L"unchanged");
    SendMessageW(control(panel, qf::panel::kGeometry), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    press(panel, qf::panel::kSetGeometry);
    EXPECT_EQ(status(panel), L"unchanged");

    // Commands of the panel's other controls, and notifications of its buttons, are no
    // buttons' presses.
    for (int id : {104, 105, 111, 127, 133, 0, 999}) {
        SendMessageW(panel.window(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    // Only a click notification counts as a press, so a double-click notification from a real
    // button is ignored.
    SendMessageW(panel.window(), WM_COMMAND, MAKEWPARAM(qf::panel::kNewRepeat, BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(control(panel, qf::panel::kNewRepeat)));
    EXPECT_THAT(sentScripts, IsEmpty());
    EXPECT_EQ(status(panel), L"unchanged");
}

// Each typed text fails the finite-number read: "12abc" has trailing text, "inf" is infinite, and
// "1e999" overflows to infinity.
TEST_F(PanelScriptTest, AnEditBoxWithoutAFiniteNumberStopsItsButtonBeforeAnythingIsSent) {
    sim::PanelContainer& panel = openWith("");
    const struct {
        int edit;
        std::wstring typed;
        int button;
    } cases[] = {
        {qf::panel::kCount, L"abc", qf::panel::kNewRepeat},
        {qf::panel::kCount, L"12abc", qf::panel::kNewArrange},
        {qf::panel::kCapacity, L"inf", qf::panel::kApplyLayout},
        {qf::panel::kSpacingZ, L"1e999", qf::panel::kApplyLayout},
    };
    for (const auto& c : cases) {
        typeInto(control(panel, c.edit), c.typed);
        SetWindowTextW(control(panel, qf::panel::kStatus), L"");
        press(panel, c.button);
        EXPECT_EQ(status(panel), L"Enter a finite number.") << c.button;
        // Restores a readable value, because the two layout cases press the same button and would
        // otherwise both be stopped by the first bad field.
        typeInto(control(panel, c.edit), L"1");
    }
    EXPECT_THAT(sentScripts, IsEmpty());
    EXPECT_THAT(companion().callsOf("panelAction"), IsEmpty());
}

// When the action throws, the script's message stays on the status line and no panel-data refresh
// follows, so only the action's text is sent.
TEST_F(PanelScriptTest, AScriptErrorIsShownAndNothingIsRefreshed) {
    sim::PanelContainer& panel = openWith("");
    companion().setThrow("panelAction", "No generator is selected");
    press(panel, qf::panel::kMakeUnique);
    EXPECT_THAT(status(panel), HasSubstr(L"No generator is selected"));
    EXPECT_THAT(sentScripts, ElementsAre("Quillform.panelAction(\"unique\",{});"));
}

TEST(PanelDataTextTest, FieldsSplitAsLinesOfAFileWould) {
    using V = std::vector<std::string_view>;
    // Splitting follows line splitting in a file: one trailing separator ends the record without
    // adding an empty field, while a doubled one keeps a single empty field.
    EXPECT_EQ(qf::splitPanelFields("V|name|"), (V{"V", "name"}));
    EXPECT_EQ(qf::splitPanelFields("V|name||"), (V{"V", "name", ""}));
    EXPECT_EQ(qf::splitPanelFields("a||b"), (V{"a", "", "b"}));
    // A leading separator and an inner doubled separator each keep their empty field, and empty
    // text yields no fields at all.
    EXPECT_EQ(qf::splitPanelFields("|x"), (V{"", "x"}));
    EXPECT_EQ(qf::splitPanelFields(""), V{});
}

}  // namespace
