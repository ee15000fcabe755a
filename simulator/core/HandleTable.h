#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sim {

// Every kind of handle the host gives out and takes back.
enum class HandleKind {
    Stream,
    StreamValue,
    Marker,         // the marker inside a stream value; goes with the value
    Effect,
    World,          // made by the module with the World suite, or the host's destination
    Texture,        // a layer's artwork rendered for the module
    RenderContext,  // one render call
    LayerContext,   // one layer instance of a render call
    EffectCall,     // one command sent to an effect (its effect reference)
    DrawContext,    // one draw event of an effect's control area
    DrawReference,  // the drawing of a draw event, with its supplier and surface
    Supplier,
    Surface,
    DrawingObject,  // a brush, pen, font or path the effect made for a draw
};
const char* kindName(HandleKind kind);

// One table for every handle the host gives out. Handles are never reused, so a stale one
// is recognised: by its kind and label when it is among the latest `kEndedNamed` to end,
// and as an ended handle when older (its name is let go, so a long render holds no record
// of every handle it made). Leaks (module-owned handles still alive), double disposal, a
// handle of the wrong kind, and a host-owned handle used after its call ended are all on
// record.
class HandleTable {
public:
    enum class Owner {
        Module,  // the module must dispose of it
        Host,    // the host ends it (at the end of a call, or with its parent)
    };
    // How many of the latest ended handles are named when used again.
    static constexpr size_t kEndedNamed = 16384;

    // A new live handle holding `payload`. A handle with a parent ends with it.
    template <typename T>
    void* add(HandleKind kind, Owner owner, std::shared_ptr<T> payload, std::string label,
              const void* parent = nullptr) {
        return addEntry(kind, owner, std::move(payload), typeid(T), std::move(label), parent);
    }

    // The payload of a live handle of this kind; null (and a problem on record) otherwise.
    template <typename T>
    std::shared_ptr<T> get(const void* handle, HandleKind kind, const char* function) const {
        return std::static_pointer_cast<T>(find(handle, kind, typeid(T), function));
    }

    // The kind of a live handle, without a problem on record when it isn't one.
    bool isLive(const void* handle, HandleKind kind) const;

    // The payload of the first live handle of the kind for which `matches` holds.
    template <typename T, typename Predicate>
    std::shared_ptr<T> findLive(HandleKind kind, Predicate matches) const {
        std::lock_guard lock(mutex_);
        for (const auto& [id, entry] : live_) {
            if (entry.kind != kind || entry.type != typeid(T)) continue;
            auto payload = std::static_pointer_cast<T>(entry.payload);
            if (matches(*payload)) return payload;
        }
        return nullptr;
    }

    // The module disposes of a handle it owns: false (and a problem) when it can't.
    bool dispose(const void* handle, HandleKind kind, const char* function);
    // The host ends a handle of its own, with its children.
    void end(const void* handle);

    // Module-owned handles still alive, as "<kind> <label>".
    std::vector<std::string> leaks() const;
    std::vector<std::string> problems() const;
    int live(HandleKind kind) const;
    int made(HandleKind kind) const;

private:
    struct Entry {
        HandleKind kind;
        Owner owner;
        std::shared_ptr<void> payload;
        std::type_index type;
        std::string label;
        std::vector<uintptr_t> children;  // handles that end with this one
    };
    void* addEntry(HandleKind kind, Owner owner, std::shared_ptr<void> payload, std::type_index type,
                   std::string label, const void* parent);
    std::shared_ptr<void> find(const void* handle, HandleKind kind, std::type_index type,
                               const char* function) const;
    std::string describeMisuse(uintptr_t id, HandleKind wanted) const;
    void endLocked(uintptr_t id);
    // A handle this table gave out, live or ended.
    bool wasMade(uintptr_t id) const;

    static constexpr uintptr_t kFirstId = 0x51000;
    static constexpr uintptr_t kIdStep = 0x10;
    mutable std::mutex mutex_;
    uintptr_t nextId_ = kFirstId;
    std::map<uintptr_t, Entry> live_;
    std::unordered_map<uintptr_t, std::string> ended_;  // id to "<kind> (<label>)", the latest only
    std::deque<uintptr_t> endedOrder_;                  // the ids in `ended_`, oldest first
    std::map<HandleKind, int> made_;
    mutable std::vector<std::string> problems_;
};

}  // namespace sim
