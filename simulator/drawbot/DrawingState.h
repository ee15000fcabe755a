#pragma once
// The host's drawing side for effects' own controls: one drawing context per draw event, and
// the drawing objects (brushes, pens, fonts, paths) the effect makes in it. Misuse is on
// record: a handle that isn't live or is of the wrong kind, an object used after its release
// or released twice, objects left unreleased when the event ends.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "hostapi/drawbot_suites.h"
#include "hostapi/pf_extras.h"
#include "simulator/drawbot/DisplayList.h"

namespace sim {

class DrawingState {
public:
    enum class ObjectKind { Brush, Pen, Font, Path };
    struct Object {
        ObjectKind kind;
        uint64_t context;
        int number;  // in creation order within its draw event, from 1
        DRAWBOT_ColorRGBA color{};
        float size = 0;  // pen width, font size
        std::vector<PathElement> path;
        bool released = false;
    };

    // A draw event begins: its context, which PF_GetDrawingReference turns into a drawing.
    PF_ContextH beginDraw();
    // The event has ended: what was drawn. Objects still unreleased are a problem.
    DisplayList endDraw(PF_ContextH context);

    // The suites' side. Each returns false (and records the problem) for a bad handle.
    bool drawingOf(PF_ContextH context, DRAWBOT_DrawRef* drawing);
    bool supplierOf(DRAWBOT_DrawRef drawing, DRAWBOT_SupplierRef* supplier);
    bool surfaceOf(DRAWBOT_DrawRef drawing, DRAWBOT_SurfaceRef* surface);
    bool newObject(DRAWBOT_SupplierRef supplier, Object object, DRAWBOT_ObjectRef* made);
    bool release(DRAWBOT_ObjectRef object);
    bool addToPath(DRAWBOT_PathRef path, const PathElement& element);
    // Records an operation on the surface; the objects must be live and of the right kinds.
    bool draw(DRAWBOT_SurfaceRef surface, DrawOp op, DRAWBOT_ObjectRef paint,
              DRAWBOT_ObjectRef pathOrFont);

    std::vector<std::string> problems() const;

private:
    struct Context {
        DisplayList list;
        int objects = 0;
        bool open = true;
    };
    // Handles carry their kind in the low bits so that one of another kind is recognised.
    enum Tag : uint64_t { ContextTag = 1, DrawTag, SupplierTag, SurfaceTag, ObjectTag };
    static uint64_t handle(uint64_t id, Tag tag) { return id << 4 | tag; }
    Context* openContext(uint64_t value, Tag tag, const char* what);
    Object* liveObject(DRAWBOT_ObjectRef object, const char* what);
    bool misuse(const std::string& problem);

    mutable std::mutex mutex_;
    uint64_t nextId_ = 1;
    std::map<uint64_t, Context> contexts_;
    std::map<uint64_t, Object> objects_;
    std::vector<std::string> problems_;
};

}  // namespace sim
