/*
 * Builds the panel's child windows and reads values from them. Every control goes through
 * createPanelControl, which sets the panel's font and dark theme, records the control's rectangle
 * in state.layout, enters a nonzero id in controlsById and then checks for an injected test
 * failure. createPanelControls lays out the whole panel, and its creation order is also the tab
 * order. panelControl looks controls up by id for setPanelStatus and readPanelNumber, and
 * readPanelNumber rewrites a checked edit-box number in one fixed "%f" form.
 */
#include "ui/PanelControls.h"

#include <uxtheme.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "host/HostStrings.h"
#include "ui/PanelBuildFault.h"

// The linker-provided base address of this module serves as its HINSTANCE, so the controls belong
// to this module rather than to the host's executable.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace qf {

namespace {

constexpr DWORD kEditStyle = WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kComboStyle = WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kListStyle = WS_VSCROLL | WS_BORDER | LBS_NOTIFY;
// A combo box's creation height bounds its dropped-down list; the closed box keeps its own height.
constexpr int kComboHeight = 280;  // with its list dropped

void label(PanelState& state, const wchar_t* text, int x, int y, int width, int height) {
    createPanelControl(state, L"STATIC", text, 0, x, y, width, height, 0);
}

void button(PanelState& state, int id, const wchar_t* text, int x, int y, int width) {
    createPanelControl(state, L"BUTTON", text, id, x, y, width, 28, 0);
}

void edit(PanelState& state, int id, const wchar_t* text, int x, int y, int width) {
    createPanelControl(state, L"EDIT", text, id, x, y, width, 26, kEditStyle);
}

}  // namespace

HWND createPanelControl(PanelState& state, const wchar_t* className, const wchar_t* text,
                        int id, int x, int y, int width, int height, DWORD extraStyle) {
    // For a child window the HMENU slot carries the control id, which its notifications report in
    // WM_COMMAND.
    const HWND control = CreateWindowExW(
        0, className, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | extraStyle, x,
        y, width, height, state.window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(&__ImageBase), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), TRUE);
    SetWindowTheme(control, L"DarkMode_Explorer", nullptr);
    // The rectangle is recorded as created, in the container's coordinates.
    state.layout.push_back({control, x, y, width, height});
    if (id != 0) state.controlsById[id] = control;
    // The check comes after the control is recorded in both places, so an injected failure still
    // leaves every control made so far recorded. With afterControls 1, the throw comes right after
    // the "Kivo Drift" label.
    failPanelBuildIfInjected(state.layout.size());
    return control;
}

HWND createPanelCombo(PanelState& state, int id, int x, int y, int width,
                      const std::vector<const wchar_t*>& items) {
    const HWND combo =
        createPanelControl(state, L"COMBOBOX", L"", id, x, y, width, kComboHeight, kComboStyle);
    for (const wchar_t* item : items) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // The first item is shown selected. The source combo starts empty, so there CB_SETCURSEL
    // selects nothing.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    return combo;
}

// WS_TABSTOP moves focus through siblings in creation order, so this sequence is the tab order,
// not the order on screen.
void createPanelControls(PanelState& state) {
    using namespace panel;
    label(state, L"Kivo Drift", 12, 10, 175, 24);
    button(state, kRefresh, L"Refresh", 220, 8, 100);
    button(state, kNewRepeat, L"New Repeat", 12, 42, 150);
    button(state, kNewArrange, L"New Arrange", 170, 42, 150);

    label(state, L"Layout", 12, 83, 88, 22);
    createPanelCombo(state, kLayoutMode, 110, 80, 210,
                     {L"Linear", L"Radial", L"2D grid", L"3D grid", L"Arrange"});
    label(state, L"Count / pool", 12, 118, 88, 22);
    edit(state, kCount, L"10", 110, 115, 95);
    edit(state, kCapacity, L"10", 215, 115, 105);
    label(state, L"Spacing XYZ", 12, 153, 88, 22);
    edit(state, kSpacingX, L"120", 110, 150, 64);
    edit(state, kSpacingY, L"0", 183, 150, 64);
    edit(state, kSpacingZ, L"0", 256, 150, 64);
    button(state, kApplyLayout, L"Apply layout && pool", 12, 187, 308);

    label(state, L"Source comp", 12, 229, 308, 22);
    createPanelCombo(state, kSource, 12, 253, 308, {});
    createPanelCombo(state, kSourceMode, 12, 288, 150,
                     {L"Whole composition", L"Children / variants"});
    createPanelCombo(state, kSourceOrder, 170, 288, 150, {L"Sequential", L"Seeded random"});
    button(state, kAssignSource, L"Assign source", 12, 323, 150);
    button(state, kMakeUnique, L"Make Unique", 170, 323, 150);

    label(state, L"Geometry", 12, 365, 88, 22);
    createPanelCombo(state, kGeometry, 110, 362, 210,
                     {L"Cube", L"Sphere", L"Plane", L"Cylinder", L"Torus"});
    button(state, kSetGeometry, L"Set geometry", 12, 397, 150);
    button(state, kImportModel, L"Import model", 170, 397, 150);

    // The asset row (Texture, Relink, Collect) lies below Import model on screen but comes
    // after Set quality in tab order, so the rows from here down leave a gap for it.
    label(state, L"Modifiers", 12, 510, 308, 22);
    button(state, kTransformModifier, L"Transform", 12, 535, 96);
    button(state, kVariationModifier, L"Variation", 118, 535, 96);
    button(state, kSequenceModifier, L"Sequence", 224, 535, 96);

    label(state, L"Zones \u2014 select a modifier first", 12, 577, 308, 22);
    button(state, kLinearZone, L"Linear", 12, 602, 150);
    button(state, kRadialSweepZone, L"Radial sweep", 170, 602, 150);
    button(state, kBoxZone, L"Box", 12, 637, 150);
    button(state, kSphericalZone, L"Spherical", 170, 637, 150);

    label(state, L"Objects && controls", 12, 680, 308, 22);
    createPanelControl(state, L"LISTBOX", L"", kObjects, 12, 705, 308, 160, kListStyle);
    button(state, kSelect, L"Select", 12, 875, 96);
    button(state, kControls, L"Controls", 118, 875, 96);
    button(state, kRemove, L"Remove", 224, 875, 96);
    button(state, kMoveUp, L"Move up", 12, 910, 150);
    button(state, kMoveDown, L"Move down", 170, 910, 150);

    label(state, L"Quality", 12, 952, 88, 22);
    createPanelCombo(state, kQuality, 110, 949, 210, {L"Preview", L"Final"});
    button(state, kSetQuality, L"Set quality", 12, 984, 308);

    // Created after Set quality so that Tab reaches them there, although they lie at y 434,
    // between Import model at 397 and Modifiers at 510.
    button(state, kTexture, L"Texture", 12, 434, 96);
    button(state, kRelink, L"Relink", 118, 434, 96);
    button(state, kCollect, L"Collect", 224, 434, 96);
    // The status line is made last and found again through kStatus by setPanelStatus.
    createPanelControl(state, L"STATIC", L"Select a generator to begin.", kStatus, 12, 1028,
                       308, 72, 0);
}

HWND panelControl(const PanelState& state, int id) {
    const auto found = state.controlsById.find(id);
    return found == state.controlsById.end() ? nullptr : found->second;
}

void setPanelStatus(PanelState& state, const std::string& text) {
    if (const HWND status = panelControl(state, panel::kStatus)) {
        SetWindowTextW(status, utf8ToUtf16(text).c_str());
    }
}

std::string windowTextUtf8(HWND window) {
    // One extra character for the terminator. GetWindowTextLengthW may overcount, so the resize
    // uses the count GetWindowTextW actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return utf16ToUtf8(text.c_str());
}

std::string readPanelNumber(const PanelState& state, int id) {
    const std::string text = windowTextUtf8(panelControl(state, id));
    const char* begin = text.c_str();
    char* end = nullptr;
    // errno is cleared so that the ERANGE test reports only this strtod call.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Text without a number, with anything after it, or out of range is refused with the
    // same sentence: the user only needs to know what to type instead.
    if (end == begin || end != begin + text.size() || errno == ERANGE || !std::isfinite(value)) {
        throw std::runtime_error("Enter a finite number.");
    }
    // The length is measured first so that a number of any size fits. "1e3" becomes "1000.000000".
    const int length = std::snprintf(nullptr, 0, "%f", value);
    std::string formatted(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(formatted.data(), formatted.size(), "%f", value);
    // Drops the extra slot for the terminator that snprintf needed.
    formatted.resize(static_cast<size_t>(length));
    return formatted;
}

}  // namespace qf
