#pragma once
// The host's drawing side for effects' own controls. A draw event has a context; the drawing
// reference, supplier and surface the effect reaches from it end with the event. The brushes,
// pens, fonts and paths the effect makes are its own to release: one left over is a leak of
// the host's handle table, one used after its release is caught there.
#include <memory>
#include <string>
#include <vector>

#include "hostapi/drawbot_suites.h"
#include "hostapi/pf_extras.h"
#include "simulator/drawbot/DisplayList.h"

namespace sim {

class HostState;

// What one draw event has drawn so far.
struct DrawContext {
    int event = 0;
    DisplayList list;
    int objects = 0;
};

struct DrawingObject {
    enum class Kind { Brush, Pen, Font, Path } kind;
    std::shared_ptr<DrawContext> context;
    int number = 0;  // in creation order within its draw event, from 1
    DRAWBOT_ColorRGBA color{};
    float size = 0;  // a pen's width, a font's size
    std::vector<PathElement> path;

    // "brush 1 of draw 3"
    std::string label() const;
};
const char* kindName(DrawingObject::Kind kind);

// A draw event begins: its context, which PF_GetDrawingReference turns into a drawing.
PF_ContextH beginDraw(HostState& host);
// The event has ended: what was drawn. Its context and references end with it.
DisplayList endDraw(HostState& host, PF_ContextH context);

}  // namespace sim
