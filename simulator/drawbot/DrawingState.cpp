#include "simulator/drawbot/DrawingState.h"

#include <cstdio>

namespace sim {

namespace {

const char* kindName(DrawingState::ObjectKind kind) {
    switch (kind) {
        case DrawingState::ObjectKind::Brush: return "brush";
        case DrawingState::ObjectKind::Pen: return "pen";
        case DrawingState::ObjectKind::Font: return "font";
        case DrawingState::ObjectKind::Path: return "path";
    }
    return "object";
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string describeNew(const DrawingState::Object& o) {
    std::string text = std::string("new ") + kindName(o.kind) + " " + std::to_string(o.number);
    using Kind = DrawingState::ObjectKind;
    if (o.kind == Kind::Brush || o.kind == Kind::Pen) {
        text += " (" + number(o.color.red) + "," + number(o.color.green) + "," +
                number(o.color.blue) + "," + number(o.color.alpha) + ")";
    }
    if (o.kind == Kind::Pen || o.kind == Kind::Font) text += " " + number(o.size);
    return text;
}

std::string describeObject(const DrawingState::Object& o) {
    return std::string(kindName(o.kind)) + " " + std::to_string(o.number);
}

}  // namespace

bool DrawingState::misuse(const std::string& problem) {
    problems_.push_back(problem);
    return false;
}

PF_ContextH DrawingState::beginDraw() {
    std::lock_guard lock(mutex_);
    const uint64_t id = nextId_++;
    contexts_[id] = Context{};
    return reinterpret_cast<PF_ContextH>(handle(id, ContextTag));
}

DisplayList DrawingState::endDraw(PF_ContextH context) {
    std::lock_guard lock(mutex_);
    const uint64_t id = reinterpret_cast<uint64_t>(context) >> 4;
    Context& drawn = contexts_.at(id);
    drawn.open = false;
    for (const auto& [key, object] : objects_) {
        if (object.context == id && !object.released) {
            misuse("drawing object not released: " + describeObject(object));
        }
    }
    return drawn.list;
}

DrawingState::Context* DrawingState::openContext(uint64_t value, Tag tag, const char* what) {
    auto it = contexts_.find(value >> 4);
    if ((value & 0xF) != tag || it == contexts_.end()) {
        misuse(std::string("not a ") + what + " the host gave out");
        return nullptr;
    }
    if (!it->second.open) {
        misuse(std::string(what) + " used after its draw event ended");
        return nullptr;
    }
    return &it->second;
}

bool DrawingState::drawingOf(PF_ContextH context, DRAWBOT_DrawRef* drawing) {
    std::lock_guard lock(mutex_);
    const uint64_t value = reinterpret_cast<uint64_t>(context);
    if (openContext(value, ContextTag, "event context") == nullptr) return false;
    *drawing = reinterpret_cast<DRAWBOT_DrawRef>(handle(value >> 4, DrawTag));
    return true;
}

bool DrawingState::supplierOf(DRAWBOT_DrawRef drawing, DRAWBOT_SupplierRef* supplier) {
    std::lock_guard lock(mutex_);
    const uint64_t value = reinterpret_cast<uint64_t>(drawing);
    if (openContext(value, DrawTag, "drawing reference") == nullptr) return false;
    *supplier = reinterpret_cast<DRAWBOT_SupplierRef>(handle(value >> 4, SupplierTag));
    return true;
}

bool DrawingState::surfaceOf(DRAWBOT_DrawRef drawing, DRAWBOT_SurfaceRef* surface) {
    std::lock_guard lock(mutex_);
    const uint64_t value = reinterpret_cast<uint64_t>(drawing);
    if (openContext(value, DrawTag, "drawing reference") == nullptr) return false;
    *surface = reinterpret_cast<DRAWBOT_SurfaceRef>(handle(value >> 4, SurfaceTag));
    return true;
}

bool DrawingState::newObject(DRAWBOT_SupplierRef supplier, Object object, DRAWBOT_ObjectRef* made) {
    std::lock_guard lock(mutex_);
    const uint64_t value = reinterpret_cast<uint64_t>(supplier);
    Context* context = openContext(value, SupplierTag, "supplier");
    if (context == nullptr) return false;
    object.context = value >> 4;
    object.number = ++context->objects;
    context->list.objects.push_back(describeNew(object));
    const uint64_t id = nextId_++;
    objects_[id] = object;
    *made = reinterpret_cast<DRAWBOT_ObjectRef>(handle(id, ObjectTag));
    return true;
}

DrawingState::Object* DrawingState::liveObject(DRAWBOT_ObjectRef object, const char* what) {
    const uint64_t value = reinterpret_cast<uint64_t>(object);
    auto it = objects_.find(value >> 4);
    if ((value & 0xF) != ObjectTag || it == objects_.end()) {
        misuse(std::string("not a drawing object the host gave out, as ") + what);
        return nullptr;
    }
    if (it->second.released) {
        misuse(describeObject(it->second) + " used after its release, as " + what);
        return nullptr;
    }
    return &it->second;
}

bool DrawingState::release(DRAWBOT_ObjectRef object) {
    std::lock_guard lock(mutex_);
    Object* live = liveObject(object, "object to release");
    if (live == nullptr) return false;
    live->released = true;
    contexts_.at(live->context).list.objects.push_back("release " + describeObject(*live));
    return true;
}

bool DrawingState::addToPath(DRAWBOT_PathRef path, const PathElement& element) {
    std::lock_guard lock(mutex_);
    Object* live = liveObject(path, "path");
    if (live == nullptr) return false;
    if (live->kind != ObjectKind::Path) return misuse(describeObject(*live) + " given as a path");
    live->path.push_back(element);
    return true;
}

bool DrawingState::draw(DRAWBOT_SurfaceRef surface, DrawOp op, DRAWBOT_ObjectRef paint,
                        DRAWBOT_ObjectRef pathOrFont) {
    std::lock_guard lock(mutex_);
    const uint64_t value = reinterpret_cast<uint64_t>(surface);
    Context* context = openContext(value, SurfaceTag, "surface");
    if (context == nullptr) return false;
    const bool stroke = op.kind == DrawOp::Kind::StrokePath;
    const bool text = op.kind == DrawOp::Kind::DrawString;
    Object* ink = liveObject(paint, stroke ? "pen" : "brush");
    Object* second = liveObject(pathOrFont, text ? "font" : "path");
    if (ink == nullptr || second == nullptr) return false;
    if (ink->kind != (stroke ? ObjectKind::Pen : ObjectKind::Brush)) {
        return misuse(describeObject(*ink) + (stroke ? " given as a pen" : " given as a brush"));
    }
    if (second->kind != (text ? ObjectKind::Font : ObjectKind::Path)) {
        return misuse(describeObject(*second) + (text ? " given as a font" : " given as a path"));
    }
    if (ink->context != value >> 4 || second->context != value >> 4) {
        return misuse("an object of another draw event used on this surface");
    }
    op.color = ink->color;
    if (stroke) op.penWidth = ink->size;
    if (text) {
        op.fontSize = second->size;
    } else {
        op.path = second->path;
    }
    context->list.ops.push_back(std::move(op));
    return true;
}

std::vector<std::string> DrawingState::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

}  // namespace sim
