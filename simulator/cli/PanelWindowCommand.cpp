/*
 * Runs the "panel" command. showPanel builds a Simulator with a hidden main window, starts the
 * module's entry point linked into this program, registers the panel with a script runner, and
 * issues the Window menu command as a user would. It then prints the panel's controls as read back
 * from the real window, waits until the screen shows the painted panel, optionally saves a
 * screenshot, and closes the panel before the Simulator is destroyed. panelWindowCommand parses
 * the arguments and turns exceptions into exit code 1.
 */
#include "PanelWindowCommand.h"

#include <chrono>
#include <exception>
#include <filesystem>

#include "plugin/EntryPoint.h"
#include "host/HostStrings.h"
#include "host/ScriptBridge.h"
#include "simulator/windows/Screenshot.h"
#include "simulator/facade/Simulator.h"
#include "simulator/windows/WindowDriver.h"
#include "ui/PanelRegistration.h"
#include "ui/PanelState.h"

namespace sim {

namespace {

constexpr auto kPaintWait = std::chrono::seconds(5);

std::string textOf(HWND window) {
    // The buffer has room for the terminating null and is then cut to the count GetWindowTextW
    // returns; a control with no text gives a buffer of 1 and an empty string.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return qf::utf16ToUtf8(text.c_str());
}

// The items of a combo box or list box, the selected one in brackets.
std::string itemsOf(HWND box, bool combo) {
    // If a count message fails it returns -1, and the loop then runs no times; a selection of -1,
    // meaning nothing is selected, matches no item, so nothing is bracketed.
    const auto count = static_cast<int>(SendMessageW(box, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    const auto selected = static_cast<int>(SendMessageW(box, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    std::string out;
    for (int i = 0; i < count; ++i) {
        wchar_t item[256] = {};
        SendMessageW(box, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
        const std::string text = qf::utf16ToUtf8(item);
        // Example: items A, B and C with B selected give "A | [B] | C".
        out += (i > 0 ? " | " : "") + (i == selected ? "[" + text + "]" : text);
    }
    return out;
}

void printPanel(const PanelContainer& panel, std::ostream& out) {
    const HWND window = panel.window();
    // Each control's text is quoted, so empty text shows as "".
    const auto text = [&](int id) { return "\"" + textOf(GetDlgItem(window, id)) + "\""; };
    RECT client{};
    GetClientRect(window, &client);
    // The client rectangle starts at 0,0, so right and bottom are the client width and height.
    out << "panel \"" << panel.title() << "\" "
        << (panel.placement() == PanelPlacement::Docked ? "docked" : "floating") << ", "
        << client.right << " x " << client.bottom << "\n"
        << "  sources: " << itemsOf(GetDlgItem(window, qf::panel::kSource), true) << "\n"
        << "  objects: " << itemsOf(GetDlgItem(window, qf::panel::kObjects), false) << "\n"
        << "  layout " << text(qf::panel::kLayoutMode) << ", count " << text(qf::panel::kCount)
        << ", pool " << text(qf::panel::kCapacity) << ", spacing " << text(qf::panel::kSpacingX)
        << " " << text(qf::panel::kSpacingY) << " " << text(qf::panel::kSpacingZ) << "\n"
        << "  source " << text(qf::panel::kSourceMode) << ", " << text(qf::panel::kSourceOrder)
        << ", geometry " << text(qf::panel::kGeometry) << ", quality " << text(qf::panel::kQuality)
        << "\n"
        << "  status " << text(qf::panel::kStatus) << "\n";
}

// The colour the screen shows at a point of the window's client area.
COLORREF screenColour(HWND window, POINT point) {
    ClientToScreen(window, &point);
    // GetPixel reads the whole screen's DC, so the check sees what is actually displayed,
    // including anything covering the panel.
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// True once the screen shows the panel painted: its background left of the controls and
// a dark field inside the count box.
bool waitForPaint(const PanelContainer& panel) {
    const HWND window = panel.window();
    // Forces the frame, the background and all children to repaint at once before the polling
    // starts.
    RedrawWindow(panel.frame(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT count{};
    GetWindowRect(GetDlgItem(window, qf::panel::kCount), &count);
    // Converts the count box's screen rectangle into client coordinates of the panel window, the
    // space that screenColour expects.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&count), 2);
    return pumpUntil(
        [&] {
            // Both points must show the expected colours: the background at 4,4, and the inside of
            // the count box 6 pixels in from its top-right corner; pumpUntil keeps pumping
            // messages until this holds or kPaintWait runs out.
            return screenColour(window, {4, 4}) == RGB(35, 35, 35) &&
                   screenColour(window, {count.right - 6, count.top + 6}) == RGB(49, 49, 49);
        },
        kPaintWait);
}

int showPanel(const std::filesystem::path& screenshot, PanelPlacement placement, std::ostream& out) {
    Simulator simulator;
    simulator.showMainWindow();
    if (simulator.startUpWith(&EntryPointFunc) != A_Err_NONE) {
        out << "the module did not start\n";
        return 1;
    }
    // The script callback puts jsxPrelude in front of each script before running it.
    qf::registerPanel(simulator.basicSuite(), kModulePluginId, [](const std::string& script) {
        return qf::runScript(qf::jsxPrelude() + script);
    });
    const auto item = simulator.host().menu.find(qf::kPanelTitle, AEGP_Menu_WINDOW);
    if (!item) {
        out << "no Window menu item for the panel\n";
        return 1;
    }
    out << "Window > " << item->name << "\n";
    // The placement is set before the command because the panel is created while that command
    // runs.
    simulator.host().panels.placement = placement;
    simulator.command(item->command);
    // The panel is looked up by kPanelMatchName, not by the menu title used above.
    PanelContainer* panel = simulator.host().panels.find(qf::kPanelMatchName);
    if (panel == nullptr) {
        out << "the panel did not open\n";
        return 1;
    }
    printPanel(*panel, out);
    if (!waitForPaint(*panel)) {
        out << "the panel was not painted\n";
        return 1;
    }
    if (!screenshot.empty()) {
        // A floating panel is captured through its frame, so the caption is included; a docked one
        // is captured through the panel window alone.
        saveScreenshot(placement == PanelPlacement::Floating ? panel->frame() : panel->window(),
                       screenshot);
        out << "screenshot saved to " << qf::utf16ToUtf8(screenshot.c_str()) << "\n";
    }
    // Closed explicitly on the success path while the simulator, and with it the module, is still
    // alive.
    simulator.host().panels.closeAll();
    return 0;
}

}  // namespace

int panelWindowCommand(const std::vector<std::wstring>& arguments, std::ostream& out) {
    std::filesystem::path screenshot;
    PanelPlacement placement = PanelPlacement::Floating;
    for (const std::wstring& argument : arguments) {
        if (argument == L"--docked") {
            placement = PanelPlacement::Docked;
        } else if (screenshot.empty() && !argument.starts_with(L"--")) {
            screenshot = argument;
        } else {
            out << "usage: qfsim panel [screenshot.png] [--docked]\n";
            return 2;
        }
    }
    try {
        return showPanel(screenshot, placement, out);
    } catch (const std::exception& e) {
        out << "error: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace sim
