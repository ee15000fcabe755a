/*
 * Gives out handle values from an ever-rising counter and keeps each live one's kind, owner, typed
 * payload, label and children in one map; lookups and disposals are checked against it, and each
 * failed check leaves a sentence in the problem list naming the calling function. Ending a handle
 * removes its children with it and keeps its name in a bounded record for later reports. Public
 * methods take the one mutex; endLocked, describeMisuse and wasMade run under it, taken by their
 * callers.
 */
#include "simulator/core/HandleTable.h"

namespace sim {

namespace {
// A handle is its id cast to a pointer; null becomes 0, which no handle has, since ids start at
// kFirstId.
uintptr_t idOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }
}  // namespace

const char* kindName(HandleKind kind) {
    switch (kind) {
        case HandleKind::Stream: return "stream";
        case HandleKind::StreamValue: return "stream value";
        case HandleKind::Marker: return "marker";
        case HandleKind::Effect: return "effect reference";
        case HandleKind::World: return "world";
        case HandleKind::Texture: return "texture";
        case HandleKind::RenderContext: return "render context";
        case HandleKind::LayerContext: return "layer context";
        case HandleKind::EffectCall: return "effect call";
        case HandleKind::DrawContext: return "draw context";
        case HandleKind::DrawReference: return "drawing reference";
        case HandleKind::Supplier: return "drawing supplier";
        case HandleKind::Surface: return "drawing surface";
        case HandleKind::DrawingObject: return "drawing object";
    }
    return "handle";
}

void* HandleTable::addEntry(HandleKind kind, Owner owner, std::shared_ptr<void> payload,
                            std::type_index type, std::string label, const void* parent) {
    std::lock_guard lock(mutex_);
    // Ids are never reused: the first three handles are 0x51000, 0x51010 and 0x51020.
    const uintptr_t id = nextId_;
    nextId_ += kIdStep;
    live_.emplace(id, Entry{kind, owner, std::move(payload), type, std::move(label), {}});
    // Only a live parent takes the child; a null, unknown or ended parent leaves the new handle to
    // be ended on its own.
    auto parentEntry = live_.find(idOf(parent));
    if (parentEntry != live_.end()) parentEntry->second.children.push_back(id);
    ++made_[kind];
    return reinterpret_cast<void*>(id);
}

// Checked in order: null, live of another kind, ended and still named, ended long ago, never given
// out.
std::string HandleTable::describeMisuse(uintptr_t id, HandleKind wanted) const {
    if (id == 0) return std::string("a null ") + kindName(wanted);
    auto it = live_.find(id);
    if (it != live_.end()) {
        return std::string("a ") + kindName(it->second.kind) + " (" + it->second.label +
               ") where a " + kindName(wanted) + " belongs";
    }
    auto ended = ended_.find(id);
    if (ended != ended_.end()) return "a " + ended->second + " that has already ended";
    if (wasMade(id)) return "a handle that has long since ended";
    return std::string("an unknown ") + kindName(wanted);
}

bool HandleTable::wasMade(uintptr_t id) const {
    // Example: with nextId_ at 0x51030, 0x51010 was made, while 0x51018 is off the step and
    // 0x51030 is not yet given.
    return id >= kFirstId && id < nextId_ && (id - kFirstId) % kIdStep == 0;
}

std::shared_ptr<void> HandleTable::find(const void* handle, HandleKind kind, std::type_index type,
                                        const char* function) const {
    std::lock_guard lock(mutex_);
    auto it = live_.find(idOf(handle));
    if (it != live_.end() && it->second.kind == kind && it->second.type == type) {
        return it->second.payload;
    }
    problems_.push_back(std::string(function) + " was given " + describeMisuse(idOf(handle), kind));
    return nullptr;
}

void HandleTable::endLocked(uintptr_t id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    ended_[id] = std::string(kindName(it->second.kind)) + " (" + it->second.label + ")";
    endedOrder_.push_back(id);
    // Only the latest kEndedNamed names are held, oldest dropped first; wasMade still knows an
    // evicted id as ended.
    if (endedOrder_.size() > kEndedNamed) {
        ended_.erase(endedOrder_.front());
        endedOrder_.pop_front();
    }
    // Moved out before the erase invalidates `it`; a child already ended is no longer live and
    // returns at the check above.
    const std::vector<uintptr_t> children = std::move(it->second.children);
    live_.erase(it);
    for (uintptr_t child : children) endLocked(child);
}

bool HandleTable::isLive(const void* handle, HandleKind kind) const {
    std::lock_guard lock(mutex_);
    auto it = live_.find(idOf(handle));
    return it != live_.end() && it->second.kind == kind;
}

bool HandleTable::dispose(const void* handle, HandleKind kind, const char* function) {
    std::lock_guard lock(mutex_);
    const uintptr_t id = idOf(handle);
    auto it = live_.find(id);
    if (it == live_.end() || it->second.kind != kind) {
        // The hint is added only for an id that was given out and is no longer live.
        const bool twice = it == live_.end() && wasMade(id);
        problems_.push_back(std::string(function) + " was given " + describeMisuse(id, kind) +
                            (twice ? " (disposed twice?)" : ""));
        return false;
    }
    // A host-owned handle is refused and stays live until the host ends it.
    if (it->second.owner != Owner::Module) {
        problems_.push_back(std::string(function) + " disposed of the host's " +
                            kindName(kind) + " (" + it->second.label + ")");
        return false;
    }
    endLocked(id);
    return true;
}

// No owner or kind check here; an id that is not live is ignored.
void HandleTable::end(const void* handle) {
    std::lock_guard lock(mutex_);
    endLocked(idOf(handle));
}

std::vector<std::string> HandleTable::leaks() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [id, entry] : live_) {
        if (entry.owner == Owner::Module) {
            out.push_back(std::string(kindName(entry.kind)) + " (" + entry.label + ")");
        }
    }
    return out;
}

std::vector<std::string> HandleTable::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

int HandleTable::live(HandleKind kind) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const auto& [id, entry] : live_) count += entry.kind == kind;
    return count;
}

int HandleTable::made(HandleKind kind) const {
    std::lock_guard lock(mutex_);
    auto it = made_.find(kind);
    return it == made_.end() ? 0 : it->second;
}

}  // namespace sim
