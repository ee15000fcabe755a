#pragma once
// What an effect drew through the drawing suites in one draw event, in order, with the
// drawing objects' lives on record.
#include <string>
#include <vector>

#include "hostapi/drawbot_suites.h"

namespace sim {

struct PathElement {
    enum class Kind { MoveTo, LineTo, Rect } kind;
    float x = 0;
    float y = 0;
    float width = 0;   // Rect only
    float height = 0;  // Rect only
};

struct DrawOp {
    enum class Kind { FillPath, StrokePath, DrawString } kind = Kind::FillPath;
    DRAWBOT_ColorRGBA color{};
    std::vector<PathElement> path;  // FillPath, StrokePath
    DRAWBOT_FillType fillType = 0;  // FillPath
    float penWidth = 0;             // StrokePath
    std::string text;               // DrawString, as UTF-8
    float fontSize = 0;
    DRAWBOT_PointF32 origin{};
    DRAWBOT_TextAlignment alignment = 0;
    DRAWBOT_TextTruncation truncation = 0;
    float truncationWidth = 0;
};

struct DisplayList {
    std::vector<DrawOp> ops;
    // "new brush 1 (r,g,b,a)", "new pen 4 (r,g,b,a) 1.7", "new font 6 12", "new path 2",
    // "release brush 1", in the order the effect made the calls.
    std::vector<std::string> objects;
};

// One line per operation, e.g. "fill winding (0.16,0.67,0.88,1) rect(15,27 6x7)",
// "stroke (0.16,0.67,0.88,1) 1.7 move(13,20) line(38,20)",
// "text (0.84,0.89,0.92,1) 12 \"Arrange\" at (44,20) left end 150".
std::string describe(const DrawOp& op);
std::vector<std::string> describe(const DisplayList& list);

}  // namespace sim
