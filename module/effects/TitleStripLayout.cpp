/*
 * Computes the title strip's geometry and texts without drawing anything. Positions are fixed
 * pixel offsets from a place 6 pixels inside the control area's frame. Titles come from the
 * current popup item, and setup messages come from counts of effects on the layer.
 */
#include "effects/TitleStripLayout.h"

#include <algorithm>

namespace qf {

namespace {

constexpr float kInset = 6;
constexpr float kTextLeft = 38;
constexpr float kTextMargin = 50;

}  // namespace

// The width is the full frame width, not reduced by the inset. For a frame from left 0 to right
// 300, x is 6, width is 300 and `textWidth` is 250.
StripPlace stripPlace(const PF_Rect& frame) {
    return {static_cast<float>(frame.left) + kInset, static_cast<float>(frame.top) + kInset,
            static_cast<float>(frame.right - frame.left)};
}

float textWidth(const StripPlace& place) { return std::max(0.0f, place.width - kTextMargin); }

// Both lines start 38 pixels right of the place, which is 44 pixels from the frame's left edge,
// and sit 18 pixels apart vertically.
DRAWBOT_PointF32 titleOrigin(const StripPlace& p) { return {p.x + kTextLeft, p.y + 14}; }
DRAWBOT_PointF32 statusOrigin(const StripPlace& p) { return {p.x + kTextLeft, p.y + 32}; }

std::vector<IconCell> controllerIcon(const StripPlace& p) {
    std::vector<IconCell> cells;
    for (float row : {7.0f, 18.0f}) {
        for (float column : {0.0f, 9.0f, 18.0f}) {
            // Cells are 6 by 7, at columns 0, 9 and 18 and rows 7 and 18. `cells.empty()` is true
            // only for the top-left cell, so only that cell is muted.
            cells.push_back({{p.x + column, p.y + row, 6, 7}, cells.empty()});
        }
    }
    return cells;
}

std::vector<IconSegment> effectorIcon(const StripPlace& p) {
    std::vector<IconSegment> segments;
    // The tick x offsets are 6, 19 and 6 for the three lines.
    const float ticks[] = {6, 19, 6};
    for (int line = 0; line < 3; ++line) {
        const float y = p.y + 8 + 9.0f * line;
        // Each line runs from x + 1 to x + 26, at y + 8, y + 17 and y + 26. Its tick is 6 pixels
        // tall and centred on the line.
        segments.push_back({{p.x + 1, y}, {p.x + 26, y}});
        segments.push_back({{p.x + ticks[line], y - 3}, {p.x + ticks[line], y + 3}});
    }
    return segments;
}

DRAWBOT_RectF32 fieldIconBox(const StripPlace& p) { return {p.x + 2, p.y + 5, 24, 24}; }

IconSegment fieldIconDiagonal(const StripPlace& p) {
    return {{p.x + 6, p.y + 24}, {p.x + 22, p.y + 9}};
}

// For the Controller, item 1 gives "Repeat" and any other value "Arrange". For the other kinds,
// out-of-range items are clamped, so 0 gives the first title and 9 the last.
std::string stripTitle(EffectKind kind, A_long item) {
    switch (kind) {
        case EffectKind::Controller: return item == 1 ? "Repeat" : "Arrange";
        case EffectKind::Effector: {
            static const char* const titles[] = {"Transform Modifier", "Variation Modifier",
                                                 "Sequence Modifier"};
            return titles[std::clamp<A_long>(item, 1, 3) - 1];
        }
        default: {
            static const char* const titles[] = {"Linear Zone", "Sweep Zone", "Box Zone",
                                                 "Spherical Zone"};
            return titles[std::clamp<A_long>(item, 1, 4) - 1];
        }
    }
}

// Any other match name is ignored.
void countLayerEffect(LayerEffectCount& count, const std::string& matchName) {
    if (matchName == "Tarnveld.Quillform.Controller") ++count.controllers;
    if (matchName == "Tarnveld.Quillform.Effector") ++count.effectors;
}

// The checks run in order and the first failure wins. A layer that is not a precomp reports that
// before any count, and a second Controller is reported for every kind, the Controller included.
std::optional<std::string> setupProblem(EffectKind kind, bool isPrecomp,
                                        const LayerEffectCount& count) {
    if (!isPrecomp) return "Precomposition required";
    if (count.controllers >= 2) return "Use one Kivo Drift per precomp";
    if (kind != EffectKind::Controller && count.controllers == 0) return "Apply Kivo Drift first";
    if (kind == EffectKind::Field && count.effectors == 0) return "Add a modifier above this zone";
    return std::nullopt;
}

}  // namespace qf
