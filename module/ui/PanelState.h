#pragma once
// The state of one open workspace panel: its container window, the controls built inside
// it, and what the companion script last told it. User-interface thread only.
#include <windows.h>

#include <map>
#include <vector>

namespace qf {

// Height of the panel's whole content, in pixels; the container scrolls over it.
inline constexpr int kPanelContentHeight = 1112;

// The container's window property that holds the PanelState.
inline constexpr wchar_t kPanelProperty[] = L"QuillformPanel";

// Where one control lies in the content (before scrolling).
struct PanelControlRecord {
    HWND control;
    int x;
    int y;
    int width;
    int height;
};

struct PanelState {
    HWND window = nullptr;  // the host's container
    WNDPROC previousWindowProc = nullptr;
    HBRUSH backgroundBrush = nullptr;
    HBRUSH fieldBrush = nullptr;
    HFONT font = nullptr;
    std::map<int, HWND> controlsById;       // every control whose id is not 0
    std::vector<PanelControlRecord> layout;  // every control, in creation order
    std::vector<int> sourceIds;  // the compositions listed in the source combo box, in order
    std::vector<int> objectIds;  // the objects listed in the object list box, in order
    int scrollOffset = 0;        // pixels of content scrolled off the top
};

// Control ids of the panel.
namespace panel {
inline constexpr int kRefresh = 101;
inline constexpr int kNewRepeat = 102;
inline constexpr int kNewArrange = 103;
inline constexpr int kLayoutMode = 104;
inline constexpr int kCount = 105;
inline constexpr int kCapacity = 106;
inline constexpr int kSpacingX = 107;
inline constexpr int kSpacingY = 108;
inline constexpr int kSpacingZ = 109;
inline constexpr int kApplyLayout = 110;
inline constexpr int kSource = 111;
inline constexpr int kSourceMode = 112;
inline constexpr int kSourceOrder = 113;
inline constexpr int kAssignSource = 114;
inline constexpr int kGeometry = 115;
inline constexpr int kSetGeometry = 116;
inline constexpr int kMakeUnique = 117;
inline constexpr int kTransformModifier = 118;
inline constexpr int kVariationModifier = 119;
inline constexpr int kSequenceModifier = 120;
inline constexpr int kLinearZone = 121;
inline constexpr int kRadialSweepZone = 122;
inline constexpr int kBoxZone = 123;
inline constexpr int kSphericalZone = 124;
inline constexpr int kControls = 125;
inline constexpr int kSelect = 126;
inline constexpr int kObjects = 127;
inline constexpr int kMoveUp = 128;
inline constexpr int kMoveDown = 129;
inline constexpr int kRemove = 130;
inline constexpr int kQuality = 131;
inline constexpr int kSetQuality = 132;
inline constexpr int kStatus = 133;
inline constexpr int kImportModel = 134;
inline constexpr int kTexture = 135;
inline constexpr int kRelink = 136;
inline constexpr int kCollect = 137;
}  // namespace panel

}  // namespace qf
