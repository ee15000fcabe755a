#pragma once
// The workspace panel as a user meets it: the module's code linked into the test, started
// by the simulated host, the panel registered (start-up doesn't), and opened from the host's
// Window menu, which makes the host create a container window and call the create hook.
#include <windows.h>

#include <string>
#include <vector>

#include "plugin/EntryPoint.h"
#include "host/ScriptBridge.h"
#include "support/ModuleFixture.h"
#include "ui/PanelRegistration.h"
#include "ui/PanelState.h"

namespace qftest {

class PanelFixture : public ModuleFixture {
protected:
    PanelFixture() {
        resetPanelGlobals();
        simulator.showMainWindow();
        EXPECT_EQ(simulator.startUpWith(&EntryPointFunc), A_Err_NONE);
        // No project: the panel shows its controls as built unless a test gives it data.
        companion().setReply("panelData", "");
    }
    ~PanelFixture() override {
        simulator.host().panels.closeAll();
        resetPanelGlobals();
    }

    // As the module has them when it loads: no panel registered.
    static void resetPanelGlobals() {
        qf::panelCommandId = 0;
        qf::panelEvaluator = nullptr;
        qf::panelBasicSuite = nullptr;
    }

    // The panel's script calls run through the script bridge with the companion script
    // loaded, as the data query of the idle hook does; each text the panel sends is kept.
    void registerPanel() {
        qf::registerPanel(simulator.basicSuite(), sim::kModulePluginId,
                          [this](const std::string& script) {
                              sentScripts.push_back(script);
                              return qf::runScript(qf::jsxPrelude() + script);
                          });
    }

    // The user clicks a button of the panel.
    static void press(sim::PanelContainer& panel, int id) {
        SendMessageW(GetDlgItem(panel.window(), id), BM_CLICK, 0, 0);
    }

    std::vector<std::string> sentScripts;

    // The user chooses Window > Kivo Drift; true when the host performed no command of its
    // own (the module's hook took it).
    bool chooseWindowMenuItem() {
        const auto item = host().menu.find("Kivo Drift", AEGP_Menu_WINDOW);
        EXPECT_TRUE(item.has_value());
        return item && !simulator.command(item->command);
    }

    // Registers the panel and opens it; the container of the open panel.
    sim::PanelContainer& openPanel(sim::PanelPlacement placement = sim::PanelPlacement::Floating,
                                   SIZE clientSize = {344, 620}) {
        registerPanel();
        host().panels.placement = placement;
        host().panels.openSize = clientSize;
        chooseWindowMenuItem();
        sim::PanelContainer* panel = host().panels.find(qf::kPanelMatchName);
        if (panel == nullptr) throw std::runtime_error("the panel did not open");
        return *panel;
    }

public:
    // What a test reads of the open panel, and what a user does to it.
    static qf::PanelState& stateOf(sim::PanelContainer& panel) {
        return *reinterpret_cast<qf::PanelState*>(panel.refcon());
    }

    static HWND control(sim::PanelContainer& panel, int id) {
        return GetDlgItem(panel.window(), id);
    }

    // The items of a combo box or a list box.
    static std::vector<std::wstring> itemsOf(HWND box, bool combo) {
        const UINT countMessage = combo ? CB_GETCOUNT : LB_GETCOUNT;
        const UINT textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
        std::vector<std::wstring> items;
        const auto count = static_cast<int>(SendMessageW(box, countMessage, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t item[256] = {};
            SendMessageW(box, textMessage, i, reinterpret_cast<LPARAM>(item));
            items.push_back(item);
        }
        return items;
    }

    static std::wstring textOf(HWND window) {
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
        return text;
    }

    // The user replaces an edit box's text by typing.
    static void typeInto(HWND edit, const std::wstring& text) {
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SendMessageW(edit, WM_CHAR, VK_BACK, 0);
        for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
    }

    static SCROLLINFO scrollBarOf(sim::PanelContainer& panel) {
        SCROLLINFO bar{};
        bar.cbSize = sizeof(bar);
        bar.fMask = SIF_ALL;
        GetScrollInfo(panel.window(), SB_VERT, &bar);
        return bar;
    }

    static int clientHeightOf(sim::PanelContainer& panel) {
        RECT client{};
        GetClientRect(panel.window(), &client);
        return client.bottom;
    }

    // Where a control lies in its container's client area.
    static RECT placeOf(HWND control) {
        RECT rect{};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
};

}  // namespace qftest
