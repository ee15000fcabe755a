/*
 * Turns a display list into text, one line per drawing operation, for tests to compare. Each
 * operation's kind picks a format. The helpers above build the colours, path elements and numbers,
 * all printing floats with %g.
 */
#include "simulator/drawbot/DisplayList.h"

#include <cstdio>

namespace sim {

namespace {

std::string number(float value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 1.7f prints as 1.7, 150 as 150 and
    // 1234567 as 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Alpha is included, so opaque blue-ish reads (0.16,0.67,0.88,1).
std::string color(const DRAWBOT_ColorRGBA& c) {
    return "(" + number(c.red) + "," + number(c.green) + "," + number(c.blue) + "," +
           number(c.alpha) + ")";
}

std::string path(const std::vector<PathElement>& elements) {
    std::string out;
    for (const PathElement& e : elements) {
        switch (e.kind) {
            case PathElement::Kind::MoveTo:
                out += " move(" + number(e.x) + "," + number(e.y) + ")";
                break;
            case PathElement::Kind::LineTo:
                out += " line(" + number(e.x) + "," + number(e.y) + ")";
                break;
            case PathElement::Kind::Rect:
                // A rectangle prints its corner, then its size, as in rect(15,27 6x7).
                out += " rect(" + number(e.x) + "," + number(e.y) + " " + number(e.width) + "x" +
                       number(e.height) + ")";
                break;
        }
    }
    return out;
}

std::string alignment(DRAWBOT_TextAlignment a) {
    switch (a) {
        case kDRAWBOT_TextAlignment_Left: return "left";
        case kDRAWBOT_TextAlignment_Center: return "center";
        case kDRAWBOT_TextAlignment_Right: return "right";
        // A value without a name prints its number, such as alignment5.
        default: return "alignment" + std::to_string(a);
    }
}

std::string truncation(DRAWBOT_TextTruncation t) {
    switch (t) {
        case kDRAWBOT_TextTruncation_None: return "none";
        case kDRAWBOT_TextTruncation_End: return "end";
        default: return "truncation" + std::to_string(t);
    }
}

}  // namespace

std::string describe(const DrawOp& op) {
    switch (op.kind) {
        case DrawOp::Kind::FillPath:
            return std::string("fill ") +
                   (op.fillType == kDRAWBOT_FillType_Winding ? "winding " : "even-odd ") +
                   color(op.color) + path(op.path);
        case DrawOp::Kind::StrokePath:
            return "stroke " + color(op.color) + " " + number(op.penWidth) + path(op.path);
        case DrawOp::Kind::DrawString:
            return "text " + color(op.color) + " " + number(op.fontSize) + " \"" + op.text +
                   "\" at (" + number(op.origin.x) + "," + number(op.origin.y) + ") " +
                   alignment(op.alignment) + " " + truncation(op.truncation) + " " +
                   number(op.truncationWidth);
    }
    // Reached only for a kind outside the enum's three values.
    return "?";
}

std::vector<std::string> describe(const DisplayList& list) {
    std::vector<std::string> lines;
    for (const DrawOp& op : list.ops) lines.push_back(describe(op));
    return lines;
}

}  // namespace sim
