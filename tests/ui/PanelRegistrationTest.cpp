// Registering the workspace panel with the host, and showing it from the Window menu.
#include "PanelFixture.h"
#include "plugin/Hooks.h"
#include "hostapi/workspace_panel_suite.h"
#include "support/ErrorOf.h"
#include "ui/PanelWindow.h"

namespace {

using qftest::PanelFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PanelRegistrationTest : public PanelFixture {};

TEST_F(PanelRegistrationTest, StartUpLeavesThePanelUnregisteredAndEveryCommandToTheHost) {
    EXPECT_THAT(host().menu.commandsOf(AEGP_Menu_WINDOW), IsEmpty());
    EXPECT_THAT(host().panels.hooks(), IsEmpty());
    // Before registration panelCommandId is 0, yet isPanelCommand(0) is false, so 0 never counts
    // as the panel's command.
    for (AEGP_Command command : {0, 1, 20000, 20001, -1}) {
        EXPECT_FALSE(qf::isPanelCommand(command)) << command;
    }
    // simulator.command returns true when no hook took the command and the host performed it
    // itself.
    EXPECT_TRUE(simulator.command(20000));  // no hook took it: the host performed it
}

TEST_F(PanelRegistrationTest, RegistersAWindowMenuCommandAndACreateHook) {
    registerPanel();
    const auto items = host().menu.commandsOf(AEGP_Menu_WINDOW);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "Kivo Drift");
    EXPECT_EQ(items[0].position, AEGP_MENU_INSERT_SORTED);
    EXPECT_EQ(items[0].command, qf::panelCommandId);
    EXPECT_NE(qf::panelCommandId, 0);
    // The panel's command is the unique id the host issued. The next id is not the panel's.
    EXPECT_TRUE(qf::isPanelCommand(qf::panelCommandId));
    EXPECT_FALSE(qf::isPanelCommand(qf::panelCommandId + 1));

    const auto& hooks = host().panels.hooks();
    ASSERT_EQ(hooks.size(), 1u);
    EXPECT_EQ(hooks[0].matchName, "Tarnveld.Quillform.Panel");
    EXPECT_EQ(hooks[0].plugin, sim::kModulePluginId);
    EXPECT_EQ(hooks[0].hook, &qf::createPanel);
    EXPECT_TRUE(hooks[0].paintsBackground);
}

TEST_F(PanelRegistrationTest, TheWindowMenuCommandShowsAndHidesThePanel) {
    registerPanel();
    // The first choice opens the panel, and the module's hook takes the command.
    EXPECT_TRUE(chooseWindowMenuItem());
    sim::PanelContainer* panel = host().panels.find(qf::kPanelMatchName);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(IsWindowVisible(panel->window()));
    EXPECT_EQ(panel->title(), "Kivo Drift");
    EXPECT_EQ(textOf(panel->frame()), L"Kivo Drift");
    EXPECT_NE(GetDlgItem(panel->window(), qf::panel::kRefresh), nullptr);
    const HWND container = panel->window();

    // A second choice closes the panel and destroys its container window.
    EXPECT_TRUE(chooseWindowMenuItem());
    EXPECT_EQ(host().panels.find(qf::kPanelMatchName), nullptr);
    EXPECT_FALSE(IsWindow(container));
    // Both toggles reached the command hook, which reported them handled with no error.
    ASSERT_EQ(host().commandHookResults.size(), 2u);
    for (const auto& call : host().commandHookResults) {
        EXPECT_EQ(call.result, A_Err_NONE);
        EXPECT_TRUE(call.handled);
    }
}

TEST_F(PanelRegistrationTest, AFailedToggleIsTheCommandHooksResult) {
    registerPanel();
    // With the panel suite missing, the first toggle fails. The second fails on a host error of
    // 37, but the command hook reports 1 for both rather than the host's code, and no panel opens.
    host().suites.makeMissing<AEGP_WorkspacePanelSuite1>();
    EXPECT_TRUE(chooseWindowMenuItem());
    host().faults.failCall("AEGP_ToggleVisibility", 1, 37);
    EXPECT_TRUE(chooseWindowMenuItem());
    ASSERT_EQ(host().commandHookResults.size(), 2u);
    EXPECT_EQ(host().commandHookResults[0].result, 1);
    EXPECT_EQ(host().commandHookResults[1].result, 1);
    EXPECT_EQ(host().panels.find(qf::kPanelMatchName), nullptr);
}

struct RegistrationFailure {
    const char* name;
    void (*breakHost)(sim::HostState&);
    std::string message;
};

class PanelRegistrationFailureTest : public PanelFixture,
                                     public ::testing::WithParamInterface<RegistrationFailure> {};

// Each case breaks the host in one way before registering. A missing or null suite gives one
// message, while a failed call gives its AE error code, such as 7, -3 or 12, in the message.
TEST_P(PanelRegistrationFailureTest, NamesItsCauseAndReleasesTheSuites) {
    GetParam().breakHost(host());
    EXPECT_EQ(qftest::errorOf([&] { registerPanel(); }), GetParam().message);
    // The fixture's end checks that both suites were released.
}

INSTANTIATE_TEST_SUITE_P(
    Registration, PanelRegistrationFailureTest,
    ::testing::Values(
        RegistrationFailure{"CommandSuiteMissing",
                            [](sim::HostState& h) { h.suites.makeMissing<AEGP_CommandSuite1>(); },
                            "Kivo Drift panel: missing AE suite"},
        RegistrationFailure{"PanelSuiteAnswersNull",
                            [](sim::HostState& h) { h.suites.answerNull<AEGP_WorkspacePanelSuite1>(); },
                            "Kivo Drift panel: missing AE suite"},
        RegistrationFailure{"NoCommandId",
                            [](sim::HostState& h) { h.faults.failCall("AEGP_GetUniqueCommand", 1, 7); },
                            "Kivo Drift panel: AE error 7"},
        RegistrationFailure{"MenuRefused",
                            [](sim::HostState& h) { h.faults.failCall("AEGP_InsertMenuCommand", 1, -3); },
                            "Kivo Drift panel: AE error -3"},
        RegistrationFailure{"HookRefused",
                            [](sim::HostState& h) { h.faults.failCall("AEGP_RegisterCreatePanelHook", 1, 12); },
                            "Kivo Drift panel: AE error 12"}),
    [](const auto& info) { return std::string(info.param.name); });

class PanelMenuTest : public PanelFixture {};

TEST_F(PanelMenuTest, TheCommandIsEnabledAndCheckedWhileThePanelIsInFront) {
    registerPanel();
    const auto item = [&] { return *host().menu.find("Kivo Drift", AEGP_Menu_WINDOW); };
    // The Window menu item stays disabled from registration until updatePanelMenu first runs. It
    // is checked only while the panel is open and frontmost.
    EXPECT_FALSE(item().enabled);

    qf::updatePanelMenu();
    EXPECT_TRUE(item().enabled);
    EXPECT_FALSE(item().checked);

    chooseWindowMenuItem();
    qf::updatePanelMenu();
    EXPECT_TRUE(item().checked);

    // The panel stays open but is no longer in front, so the item is unchecked.
    host().panels.find(qf::kPanelMatchName)->frontmost = false;  // another tab in front
    qf::updatePanelMenu();
    EXPECT_FALSE(item().checked);
}

TEST_F(PanelMenuTest, HostErrorsAndMissingSuitesLeaveTheMenuUpdate) {
    registerPanel();
    // A failing host call or a missing suite makes updatePanelMenu throw, with the same message
    // forms as registration.
    host().faults.failCall("AEGP_IsShown", 1, 9);
    EXPECT_EQ(qftest::errorOf([] { qf::updatePanelMenu(); }), "Kivo Drift panel: AE error 9");
    host().suites.makeMissing<AEGP_WorkspacePanelSuite1>();
    EXPECT_EQ(qftest::errorOf([] { qf::updatePanelMenu(); }), "Kivo Drift panel: missing AE suite");
}

}  // namespace
