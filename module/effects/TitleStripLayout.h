#pragma once
// What the title strip shows: its colours, the icon of each effect, the title of the current
// variant and the status line's text. Plain logic; the drawing is in TitleStrip.
#include <optional>
#include <string>
#include <vector>

#include "effects/EffectKind.h"
#include "hostapi/drawbot_suites.h"
#include "hostapi/pf_rect.h"

namespace qf {

inline constexpr DRAWBOT_ColorRGBA kTitleColor{0.84f, 0.89f, 0.92f, 1.0f};
inline constexpr DRAWBOT_ColorRGBA kMutedColor{0.5f, 0.58f, 0.62f, 1.0f};
inline constexpr DRAWBOT_ColorRGBA kAccentColor{0.16f, 0.67f, 0.88f, 1.0f};
inline constexpr float kIconPenWidth = 1.7f;
inline constexpr float kStripFontSize = 12.0f;

// Where the strip draws inside the control area: 6 pixels in from its top left corner.
struct StripPlace {
    float x;
    float y;
    float width;  // of the whole control area
};
StripPlace stripPlace(const PF_Rect& frame);

// Both text lines are cut to the area's width less 50 pixels, never below 0.
float textWidth(const StripPlace& place);
DRAWBOT_PointF32 titleOrigin(const StripPlace& place);
DRAWBOT_PointF32 statusOrigin(const StripPlace& place);

// The Controller's icon: six cells in two rows, the first muted, the others in the accent.
struct IconCell {
    DRAWBOT_RectF32 rect;
    bool muted;
};
std::vector<IconCell> controllerIcon(const StripPlace& place);

struct IconSegment {
    DRAWBOT_PointF32 from;
    DRAWBOT_PointF32 to;
};
// The Effector's icon: three lines, each with a short tick.
std::vector<IconSegment> effectorIcon(const StripPlace& place);
// The Field's icon: a box with a diagonal.
DRAWBOT_RectF32 fieldIconBox(const StripPlace& place);
IconSegment fieldIconDiagonal(const StripPlace& place);

// The title for the kind's current "Mode", "Type" or "Shape" item.
std::string stripTitle(EffectKind kind, A_long item);

// The effects on the strip's layer that the status line counts.
struct LayerEffectCount {
    int controllers = 0;
    int effectors = 0;
};
void countLayerEffect(LayerEffectCount& count, const std::string& matchName);

// What is wrong with where the effect sits, or nothing when the status line shows the
// layer's name.
std::optional<std::string> setupProblem(EffectKind kind, bool isPrecomp,
                                        const LayerEffectCount& count);

}  // namespace qf
