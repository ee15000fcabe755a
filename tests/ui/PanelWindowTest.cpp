// The panel's window in the host's container: its controls and where they lie, scrolling,
// colours, the flyout menu, and what creation leaves behind when it fails.

#include "PanelFixture.h"
#include "hostapi/utility_suite.h"
#include "hostapi/workspace_panel_suite.h"
#include "ui/PanelBuildFault.h"
#include "ui/PanelControls.h"
#include "ui/PanelWindow.h"

namespace {

using qftest::PanelFixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A child control's id, upper-cased class name, text and rectangle relative to the container;
// equality compares the rectangles with EqualRect.
struct ControlPlace {
    int id;
    std::wstring className;
    std::wstring text;
    RECT rect;
    bool operator==(const ControlPlace& other) const {
        return id == other.id && className == other.className && text == other.text &&
               EqualRect(&rect, &other.rect);
    }
};

// Lets gtest print a control as `{id CLASS "text" x,y wxh}` in failure messages; wide text is
// narrowed one char per wchar_t.
void PrintTo(const ControlPlace& place, std::ostream* out) {
    std::string text(place.text.begin(), place.text.end());
    std::string name(place.className.begin(), place.className.end());
    *out << "{" << place.id << " " << name << " \"" << text << "\" " << place.rect.left << ","
         << place.rect.top << " " << place.rect.right - place.rect.left << "x"
         << place.rect.bottom - place.rect.top << "}";
}

// Turns a position and size into a RECT whose right and bottom edges are x + width and y + height.
ControlPlace at(int id, const wchar_t* className, const wchar_t* text, int x, int y, int width,
                int height) {
    return {id, className, text, RECT{x, y, x + width, y + height}};
}

class PanelWindowTest : public PanelFixture {
protected:
    // Every child of the container in creation (tab) order.
    static std::vector<ControlPlace> controlsOf(sim::PanelContainer& panel) {
        std::vector<ControlPlace> out;
        // Child windows are walked in z-order, which for children that were never reordered is the
        // order they were created, and so the tab order.
        for (HWND child = GetWindow(panel.window(), GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            std::wstring className = name;
            // Upper-cased so system class names compare regardless of the case the system reports
            // them in.
            for (wchar_t& c : className) c = static_cast<wchar_t>(towupper(c));
            out.push_back({GetDlgCtrlID(child), className, textOf(child), placeOf(child)});
        }
        return out;
    }

    static int topOf(sim::PanelContainer& panel, int id) { return placeOf(control(panel, id)).top; }
};

TEST_F(PanelWindowTest, BuildsEveryControlInTabOrderWithTheAssetRowBelowImportModel) {
    // Docked at 1200 pixels tall, so the client holds all content down to the status line's bottom
    // at 1100 without scrolling. "&&" in the expected texts is a literal ampersand, since a single
    // & marks a mnemonic in button and label text.
    sim::PanelContainer& panel = openPanel(sim::PanelPlacement::Docked, {344, 1200});
    // The asset row 135–137 comes last in tab order, after Set quality, yet sits at y 434, just
    // below Set geometry and Import model at 397.
    std::vector<ControlPlace> expected = {
        at(0, L"STATIC", L"Kivo Drift", 12, 10, 175, 24),
        at(101, L"BUTTON", L"Refresh", 220, 8, 100, 28),
        at(102, L"BUTTON", L"New Repeat", 12, 42, 150, 28),
        at(103, L"BUTTON", L"New Arrange", 170, 42, 150, 28),
        at(0, L"STATIC", L"Layout", 12, 83, 88, 22),
        at(104, L"COMBOBOX", L"Linear", 110, 80, 210, 0),
        at(0, L"STATIC", L"Count / pool", 12, 118, 88, 22),
        at(105, L"EDIT", L"10", 110, 115, 95, 26),
        at(106, L"EDIT", L"10", 215, 115, 105, 26),
        at(0, L"STATIC", L"Spacing XYZ", 12, 153, 88, 22),
        at(107, L"EDIT", L"120", 110, 150, 64, 26),
        at(108, L"EDIT", L"0", 183, 150, 64, 26),
        at(109, L"EDIT", L"0", 256, 150, 64, 26),
        at(110, L"BUTTON", L"Apply layout && pool", 12, 187, 308, 28),
        at(0, L"STATIC", L"Source comp", 12, 229, 308, 22),
        at(111, L"COMBOBOX", L"", 12, 253, 308, 0),
        at(112, L"COMBOBOX", L"Whole composition", 12, 288, 150, 0),
        at(113, L"COMBOBOX", L"Sequential", 170, 288, 150, 0),
        at(114, L"BUTTON", L"Assign source", 12, 323, 150, 28),
        at(117, L"BUTTON", L"Make Unique", 170, 323, 150, 28),
        at(0, L"STATIC", L"Geometry", 12, 365, 88, 22),
        at(115, L"COMBOBOX", L"Cube", 110, 362, 210, 0),
        at(116, L"BUTTON", L"Set geometry", 12, 397, 150, 28),
        at(134, L"BUTTON", L"Import model", 170, 397, 150, 28),
        at(0, L"STATIC", L"Modifiers", 12, 510, 308, 22),
        at(118, L"BUTTON", L"Transform", 12, 535, 96, 28),
        at(119, L"BUTTON", L"Variation", 118, 535, 96, 28),
        at(120, L"BUTTON", L"Sequence", 224, 535, 96, 28),
        at(0, L"STATIC", L"Zones \u2014 select a modifier first", 12, 577, 308, 22),
        at(121, L"BUTTON", L"Linear", 12, 602, 150, 28),
        at(122, L"BUTTON", L"Radial sweep", 170, 602, 150, 28),
        at(123, L"BUTTON", L"Box", 12, 637, 150, 28),
        at(124, L"BUTTON", L"Spherical", 170, 637, 150, 28),
        at(0, L"STATIC", L"Objects && controls", 12, 680, 308, 22),
        at(127, L"LISTBOX", L"", 12, 705, 308, 160),
        at(126, L"BUTTON", L"Select", 12, 875, 96, 28),
        at(125, L"BUTTON", L"Controls", 118, 875, 96, 28),
        at(130, L"BUTTON", L"Remove", 224, 875, 96, 28),
        at(128, L"BUTTON", L"Move up", 12, 910, 150, 28),
        at(129, L"BUTTON", L"Move down", 170, 910, 150, 28),
        at(0, L"STATIC", L"Quality", 12, 952, 88, 22),
        at(131, L"COMBOBOX", L"Preview", 110, 949, 210, 0),
        at(132, L"BUTTON", L"Set quality", 12, 984, 308, 28),
        at(135, L"BUTTON", L"Texture", 12, 434, 96, 28),
        at(136, L"BUTTON", L"Relink", 118, 434, 96, 28),
        at(137, L"BUTTON", L"Collect", 224, 434, 96, 28),
        at(133, L"STATIC", L"Select a generator to begin.", 12, 1028, 308, 72),
    };
    std::vector<ControlPlace> actual = controlsOf(panel);
    // The system sizes a closed combo box to its field and a list box to whole lines.
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
        if (expected[i].className == L"COMBOBOX" || expected[i].className == L"LISTBOX") {
            expected[i].rect.bottom = actual[i].rect.bottom;
        }
    }
    EXPECT_THAT(actual, ElementsAreArray(expected));
}

TEST_F(PanelWindowTest, ControlsCarryThePanelFontStylesAndDropDownLists) {
    sim::PanelContainer& panel = openPanel();
    const HFONT font = qftest::PanelFixture::stateOf(panel).font;
    LOGFONTW logFont{};
    ASSERT_NE(GetObjectW(font, sizeof(logFont), &logFont), 0);
    // A negative lfHeight asks for a character height of 14 pixels rather than a cell height.
    EXPECT_EQ(logFont.lfHeight, -14);
    EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
    EXPECT_STREQ(logFont.lfFaceName, L"Segoe UI");
    EXPECT_EQ(logFont.lfQuality, CLEARTYPE_QUALITY);

    for (HWND child = GetWindow(panel.window(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // Each child, labels included, must carry the panel's font and be a visible tab stop.
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), font);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    }
    // (Edit and list boxes draw their own border and scroll bar, so the system keeps those
    // styles to itself.)
    EXPECT_TRUE(GetWindowLongW(control(panel, qf::panel::kCount), GWL_STYLE) & ES_AUTOHSCROLL);
    EXPECT_TRUE(GetWindowLongW(control(panel, qf::panel::kObjects), GWL_STYLE) & LBS_NOTIFY);

    struct Combo {
        int id;
        std::vector<std::wstring> items;
    };
    const Combo combos[] = {
        {qf::panel::kLayoutMode, {L"Linear", L"Radial", L"2D grid", L"3D grid", L"Arrange"}},
        {qf::panel::kSource, {}},
        {qf::panel::kSourceMode, {L"Whole composition", L"Children / variants"}},
        {qf::panel::kSourceOrder, {L"Sequential", L"Seeded random"}},
        {qf::panel::kGeometry, {L"Cube", L"Sphere", L"Plane", L"Cylinder", L"Torus"}},
        {qf::panel::kQuality, {L"Preview", L"Final"}},
    };
    for (const Combo& combo : combos) {
        const HWND box = control(panel, combo.id);
        // The low two style bits hold the combo box type, and CBS_DROPDOWNLIST is 3: a list the
        // user cannot type into.
        EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & 3, CBS_DROPDOWNLIST) << combo.id;
        EXPECT_EQ(itemsOf(box, true), combo.items) << combo.id;
        // Filled combos start on their first item; the source combo has no items until panel data
        // arrives, so it has no selection.
        EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), combo.items.empty() ? CB_ERR : 0);
    }
}

TEST_F(PanelWindowTest, ScrollBarLinesAndPagesMoveTheContentWithinItsEnds) {
    // Content 1112 pixels tall in a 400-pixel client gives a largest offset of 1112 − 400 = 712.
    sim::PanelContainer& panel = openPanel(sim::PanelPlacement::Floating, {344, 400});
    ASSERT_EQ(clientHeightOf(panel), 400);
    const SCROLLINFO bar = scrollBarOf(panel);
    EXPECT_EQ(bar.nMin, 0);
    EXPECT_EQ(bar.nMax, 1112);
    EXPECT_EQ(bar.nPage, 400u);
    EXPECT_EQ(bar.nPos, 0);

    struct Step {
        int code;
        int offset;  // after the step
    };
    // A line moves 30 pixels and a page 240. Thumb-position and end-scroll codes leave the offset
    // unchanged. A page down from 480 would reach 720 but is clamped to 712, and a line down there
    // stays put; pages up from 712 go 472, 232, then stop at 0.
    const Step steps[] = {
        {SB_LINEDOWN, 30},   {SB_LINEDOWN, 60},    {SB_LINEUP, 30},      {SB_LINEUP, 0},
        {SB_LINEUP, 0},      {SB_PAGEDOWN, 240},   {SB_PAGEDOWN, 480},   {SB_THUMBPOSITION, 480},
        {SB_ENDSCROLL, 480}, {SB_PAGEDOWN, 712},   {SB_LINEDOWN, 712},   {SB_PAGEUP, 472},
        {SB_PAGEUP, 232},    {SB_PAGEUP, 0},
    };
    for (const Step& step : steps) {
        panel.scroll(step.code);
        // Children are moved by the offset, so the Refresh button's top of 8 becomes 8 − offset.
        EXPECT_EQ(topOf(panel, qf::panel::kRefresh), 8 - step.offset) << step.code;
        EXPECT_EQ(topOf(panel, qf::panel::kStatus), 1028 - step.offset) << step.code;
        EXPECT_EQ(scrollBarOf(panel).nPos, step.offset) << step.code;
    }
}

TEST_F(PanelWindowTest, TheWheelScrollsSixtyPixelsPerNotch) {
    sim::PanelContainer& panel = openPanel(sim::PanelPlacement::Floating, {344, 400});
    struct Turn {
        int delta;
        int offset;  // after the turn
    };
    // One notch is a delta of 120 and moves 60 pixels, so −240 goes down 120. Half-notch turns of
    // 60 leave the offset as it is. −1200 adds 600 to reach 660, and −120 would give 720 but stops
    // at 712. Then +600 goes back 300 to 412, and +1200 stops at 0.
    const Turn turns[] = {{-240, 120}, {60, 120}, {120, 60}, {-60, 60}, {-1200, 660},
                          {-120, 712}, {600, 412}, {1200, 0}};
    for (const Turn& turn : turns) {
        panel.turnWheel(turn.delta);
        EXPECT_EQ(topOf(panel, qf::panel::kRefresh), 8 - turn.offset) << turn.delta;
        EXPECT_EQ(scrollBarOf(panel).nPos, turn.offset) << turn.delta;
    }
}

TEST_F(PanelWindowTest, DraggingTheThumbScrollsToWhereItIsLetGo) {
    sim::PanelContainer& panel = openPanel(sim::PanelPlacement::Floating, {344, 400});
    // The thumb position is scaled by content over track, so the offset lands past 100 but short
    // of the 712 end.
    panel.dragThumb(100);
    const int offset = scrollBarOf(panel).nPos;
    EXPECT_GT(offset, 100);  // the content moves faster than the thumb
    EXPECT_LT(offset, 712);
    EXPECT_EQ(topOf(panel, qf::panel::kRefresh), 8 - offset);
    panel.dragThumb(200);  // past the end of the bar
    EXPECT_EQ(scrollBarOf(panel).nPos, 712);
    EXPECT_EQ(topOf(panel, qf::panel::kRefresh), 8 - 712);
}

TEST_F(PanelWindowTest, ResizingKeepsTheOffsetWithinTheContent) {
    // Docked, so that the container may grow past the screen.
    sim::PanelContainer& panel = openPanel(sim::PanelPlacement::Docked, {344, 400});
    // Ten notches down, each 60 pixels, gives an offset of 600.
    panel.turnWheel(-1200);  // 600 down
    panel.resizeClient(344, 700);
    EXPECT_EQ(scrollBarOf(panel).nPage, 700u);
    // A 700-pixel client leaves a largest offset of 1112 − 700 = 412, so the 600 is clamped to it.
    EXPECT_EQ(scrollBarOf(panel).nPos, 412);
    EXPECT_EQ(topOf(panel, qf::panel::kRefresh), 8 - 412);
    panel.resizeClient(344, 1112);
    ASSERT_EQ(clientHeightOf(panel), 1112);
    // A client as tall as the content has no room to scroll, so the offset drops to 0 and the
    // wheel no longer moves anything.
    EXPECT_EQ(scrollBarOf(panel).nPos, 0);
    EXPECT_EQ(topOf(panel, qf::panel::kRefresh), 8);
    panel.turnWheel(-120);
    EXPECT_EQ(topOf(panel, qf::panel::kRefresh), 8);
}

// The colours the panel gives its fields, labels and background.
TEST_F(PanelWindowTest, PaintsADarkBackgroundAndDarkFieldsWithLightText) {
    sim::PanelContainer& panel = openPanel();
    const HDC screen = GetDC(nullptr);
    // A memory DC with a small compatible bitmap gives the colour messages a real context to set
    // colours on and a surface to erase.
    const HDC context = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    const HGDIOBJ previous = SelectObject(context, bitmap);

    struct Case {
        UINT message;
        HWND control;
        COLORREF background;
    };
    const Case cases[] = {
        {WM_CTLCOLOREDIT, control(panel, qf::panel::kCount), RGB(49, 49, 49)},
        {WM_CTLCOLORLISTBOX, control(panel, qf::panel::kObjects), RGB(49, 49, 49)},
        {WM_CTLCOLORSTATIC, control(panel, qf::panel::kStatus), RGB(35, 35, 35)},
    };
    for (const Case& c : cases) {
        // Reset before each message so the asserted colours must have been set by the panel for
        // this control.
        SetTextColor(context, RGB(0, 0, 0));
        SetBkColor(context, RGB(255, 255, 255));
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
            panel.window(), c.message, reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(c.control)));
        LOGBRUSH logBrush{};
        ASSERT_NE(GetObjectW(brush, sizeof(logBrush), &logBrush), 0) << c.message;
        EXPECT_EQ(logBrush.lbColor, c.background) << c.message;
        EXPECT_EQ(GetBkColor(context), c.background) << c.message;
        EXPECT_EQ(GetTextColor(context), RGB(225, 225, 225)) << c.message;
    }

    // Returning 1 tells the system the background was erased; the sampled pixel at 3,3 lies inside
    // the 8×8 bitmap.
    EXPECT_EQ(SendMessageW(panel.window(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(context), 0), 1);
    EXPECT_EQ(GetPixel(context, 3, 3), RGB(35, 35, 35));

    // The original bitmap is selected back before the one made here is deleted, because a bitmap
    // still selected into a DC cannot be deleted.
    SelectObject(context, previous);
    DeleteObject(bitmap);
    DeleteDC(context);
    ReleaseDC(nullptr, screen);
}

TEST_F(PanelWindowTest, ClosingThePanelGivesTheContainerBackAndFreesFontAndBrushes) {
    sim::PanelContainer& panel = openPanel();
    const qf::PanelState& state = stateOf(panel);
    const HGDIOBJ objects[] = {state.font, state.backgroundBrush, state.fieldBrush};
    // GetObjectType returns 0 for a handle that no longer names a GDI object, so nonzero here
    // means all three still exist.
    for (HGDIOBJ object : objects) EXPECT_NE(GetObjectType(object), 0u);
    const HWND container = panel.window();
    // While open, the container's window procedure is the panel's own.
    EXPECT_EQ(GetWindowLongPtrW(container, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&qf::panelWindowProc));

    chooseWindowMenuItem();  // closes it
    EXPECT_FALSE(IsWindow(container));
    // After closing, the font and both brushes must be deleted.
    for (HGDIOBJ object : objects) EXPECT_EQ(GetObjectType(object), 0u);
}

TEST_F(PanelWindowTest, ReadsEditBoxesAsOneFiniteNumberWithSixDecimals) {
    sim::PanelContainer& panel = openPanel();
    const HWND count = control(panel, qf::panel::kCount);
    struct Case {
        std::wstring typed;
        std::string read;  // or the error
    };
    // A leading space is accepted but a trailing one is not, so the whole text must be one number.
    // Results are written with six decimals, so 2.5e2 becomes 250.000000 and 0.0000004 rounds to
    // 0.000000. Infinite, NaN and overflowing values are refused.
    const Case cases[] = {
        {L"10", "10.000000"},
        {L" 12", "12.000000"},
        {L"-0.5", "-0.500000"},
        {L"2.5e2", "250.000000"},
        {L"0.0000004", "0.000000"},
        {L"12abc", "Enter a finite number."},
        {L"12 ", "Enter a finite number."},
        {L"inf", "Enter a finite number."},
        {L"nan", "Enter a finite number."},
        {L"1e999", "Enter a finite number."},
        {L"abc", "Enter a finite number."},
        {L"", "Enter a finite number."},
    };
    for (const Case& c : cases) {
        typeInto(count, c.typed);
        std::string read;
        try {
            read = qf::readPanelNumber(stateOf(panel), qf::panel::kCount);
        } catch (const std::exception& e) {
            read = e.what();
        }
        EXPECT_EQ(read, c.read) << std::string(c.typed.begin(), c.typed.end());
    }
}

class PanelFlyoutTest : public PanelFixture {};

TEST_F(PanelFlyoutTest, OffersOneSnapSizeAndOneFlyoutItemWhateverArrayTheHostPasses) {
    sim::PanelContainer& panel = openPanel();
    A_long count = 0;
    // With a null array the panel still reports one entry through `count`.
    EXPECT_EQ(panel.functions().SnapSizes(panel.refcon(), nullptr, &count), A_Err_NONE);
    EXPECT_EQ(count, 1);
    count = 0;
    EXPECT_EQ(panel.functions().PopulateFlyout(panel.refcon(), nullptr, &count), A_Err_NONE);
    EXPECT_EQ(count, 1);
    // An array the host says has no room stays untouched.
    A_LPoint size{-1, -1};
    count = 0;
    // The host passes the room it has in `count`; with room for none the array is left alone, and
    // `count` still comes back as 1.
    panel.functions().SnapSizes(panel.refcon(), &size, &count);
    EXPECT_EQ(size.x, -1);
    EXPECT_EQ(count, 1);
    AEGP_FlyoutMenuItem item{};
    count = 0;
    panel.functions().PopulateFlyout(panel.refcon(), &item, &count);
    EXPECT_EQ(item.name, nullptr);
    EXPECT_EQ(count, 1);

    const auto sizes = panel.snapSizes();
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].x, 344);
    // The one snap size is 344×620.
    EXPECT_EQ(sizes[0].y, 620);
    const auto items = panel.flyoutMenu();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].indent, 1);
    EXPECT_EQ(items[0].type, AEGP_FlyoutMenuMarkType_NORMAL);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(items[0].command, 1);
    EXPECT_EQ(items[0].name, "Fit floating panel");
}

TEST_F(PanelFlyoutTest, FitOnADockedPanelOnlySaysHowToResizeTheDock) {
    sim::PanelContainer& panel = openPanel(sim::PanelPlacement::Docked, {344, 600});
    RECT before{};
    GetWindowRect(panel.frame(), &before);
    // Docked, the fit command only writes a hint to the status line; the frame and the 600-pixel
    // client stay as they were.
    EXPECT_EQ(panel.chooseFlyoutItem(1), A_Err_NONE);
    EXPECT_EQ(textOf(control(panel, qf::panel::kStatus)), L"Resize the dock by dragging its divider.");
    RECT after{};
    GetWindowRect(panel.frame(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(clientHeightOf(panel), 600);
}

TEST_F(PanelFlyoutTest, FitSizesAFloatingPanelToItsScreenAndKeepsItOnTheWorkArea) {
    sim::PanelContainer& panel = openPanel(sim::PanelPlacement::Floating, {344, 400});
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(panel.frame(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    // The fitted frame is 380 wide and as tall as the work area allows up to 800, less 40; for
    // example a 1040-pixel work area gives 800 − 40 = 760.
    const int height = std::min<int>(800, work.bottom - work.top) - 40;

    struct Case {
        POINT start;
        POINT fitted;
    };
    // A frame that already fits keeps its place. One near the bottom-right corner is moved left
    // and up so that its right edge meets the work area's right and its bottom the work area's
    // bottom.
    const Case cases[] = {
        {{work.left + 50, work.top + 30}, {work.left + 50, work.top + 30}},
        {{work.right - 100, work.bottom - 50}, {work.right - 380, work.bottom - height}},
    };
    for (const Case& c : cases) {
        SetWindowPos(panel.frame(), nullptr, c.start.x, c.start.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(panel.chooseFlyoutItem(1), A_Err_NONE);
        RECT frame{};
        GetWindowRect(panel.frame(), &frame);
        EXPECT_EQ(frame.left, c.fitted.x);
        EXPECT_EQ(frame.top, c.fitted.y);
        EXPECT_EQ(frame.right - frame.left, 380);
        EXPECT_EQ(frame.bottom - frame.top, height);
        // The panel follows its new size.
        EXPECT_EQ(scrollBarOf(panel).nPage, static_cast<UINT>(clientHeightOf(panel)));
    }
    // Item 2 is not offered, and choosing it still returns success.
    EXPECT_EQ(panel.chooseFlyoutItem(2), A_Err_NONE);  // no such item: nothing happens
}

TEST_F(PanelFlyoutTest, AHostErrorDuringFitGoesToTheStatusLine) {
    sim::PanelContainer& panel = openPanel();
    // The host's main-window call is made to fail with error 4; the flyout returns 1, and the
    // error number appears in the panel's status text.
    host().faults.failCall("AEGP_GetMainHWND", 1, 4);
    EXPECT_EQ(panel.chooseFlyoutItem(1), 1);
    EXPECT_EQ(textOf(control(panel, qf::panel::kStatus)), L"Kivo Drift panel: AE error 4");
}

class PanelCreationFailureTest : public PanelFixture {};

// A panel that cannot build its controls gives the container back untouched: the host's
// window procedure, no property, no controls, and the host can go on using it.
TEST_F(PanelCreationFailureTest, AFailedBuildRestoresTheContainer) {
    // The container is built directly rather than through the Window menu, so `create` can be
    // called while the build failure is in force.
    const sim::PanelHookRegistration registration{sim::kModulePluginId, qf::kPanelMatchName,
                                                  &qf::createPanel, nullptr, true};
    sim::PanelContainer container(registration, sim::PanelPlacement::Floating,
                                  static_cast<HWND>(host().mainWindow), {344, 400});
    const LONG_PTR hostProcedure = GetWindowLongPtrW(container.window(), GWLP_WNDPROC);
    {
        // The failure lasts only while this object is in scope, so later panels in the same
        // process build normally.
        qf::ScopedPanelBuildFailure failure(12, "out of memory");
        EXPECT_EQ(container.create(), 1);
    }
    EXPECT_EQ(GetWindowLongPtrW(container.window(), GWLP_WNDPROC), hostProcedure);
    EXPECT_EQ(GetPropW(container.window(), qf::kPanelProperty), nullptr);
    EXPECT_EQ(GetWindow(container.window(), GW_CHILD), nullptr);
    // These messages now go to the host's own procedure, and must be handled without the panel's
    // state, which is gone.
    SendMessageW(container.window(), WM_SIZE, 0, MAKELPARAM(344, 300));
    SendMessageW(container.window(), WM_VSCROLL, SB_LINEDOWN, 0);
}

TEST_F(PanelCreationFailureTest, AFailedTitleRefusesThePanelAndTheHostClosesIt) {
    registerPanel();
    // Setting the title fails with error 6 during creation, so creation returns 1 and no panel
    // remains registered under the match name.
    host().faults.failCall("AEGP_SetTitle", 1, 6);
    chooseWindowMenuItem();
    ASSERT_EQ(host().panels.creations().size(), 1u);
    EXPECT_EQ(host().panels.creations()[0].result, 1);
    EXPECT_EQ(host().panels.find(qf::kPanelMatchName), nullptr);

    // The injected failure covers only the first attempt, so choosing the menu item again opens
    // the panel.
    chooseWindowMenuItem();  // the next try succeeds
    EXPECT_NE(host().panels.find(qf::kPanelMatchName), nullptr);
}

}  // namespace
