/*
 * Names drawing objects for messages, and opens and closes draw events. beginDraw registers a new
 * DrawContext as a host-owned handle and numbers its event. endDraw looks the context up, ends its
 * handle and hands back the display list that was drawn.
 */
#include "simulator/drawbot/DrawingState.h"

#include "simulator/core/HostState.h"

namespace sim {

const char* kindName(DrawingObject::Kind kind) {
    switch (kind) {
        case DrawingObject::Kind::Brush: return "brush";
        case DrawingObject::Kind::Pen: return "pen";
        case DrawingObject::Kind::Font: return "font";
        case DrawingObject::Kind::Path: return "path";
    }
    // Reached only when `kind` holds a value outside the four enumerators.
    return "object";
}

std::string DrawingObject::label() const {
    // For example "pen 2 of draw 3"; `context` must be set, since it is dereferenced without a
    // check.
    return std::string(kindName(kind)) + " " + std::to_string(number) + " of draw " +
           std::to_string(context->event);
}

PF_ContextH beginDraw(HostState& host) {
    auto context = std::make_shared<DrawContext>();
    // The event number is one more than what the handle table reports as made of this kind, so
    // numbering starts at 1 when none has been made.
    context->event = host.handles.made(HandleKind::DrawContext) + 1;
    return static_cast<PF_ContextH>(host.handles.add(HandleKind::DrawContext, HandleTable::Owner::Host,
                                                     context, "draw " + std::to_string(context->event)));
}

DisplayList endDraw(HostState& host, PF_ContextH context) {
    // The lookup has to come before `end`, because ending the handle removes the context from the
    // table.
    auto drawn = host.handles.get<DrawContext>(context, HandleKind::DrawContext, "the end of a draw");
    host.handles.end(context);
    // The handle is ended even when the lookup yields nothing, and the caller then gets an empty
    // list.
    return drawn ? drawn->list : DisplayList{};
}

}  // namespace sim
