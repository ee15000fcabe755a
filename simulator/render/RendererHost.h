#pragma once
// The host's side of the renderer it registered: the calls it makes into the renderer's
// entry table, in the host's order. Global set-up once; instance set-up per composition
// with the settings saved with it, flatten when the project is saved, set-down when it is
// closed; frame set-up and render per frame. Each call gets its own in-data: a basic suite
// of its own (named for the journal: "render 3") and the host's message function.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/artisan.h"
#include "simulator/core/HostState.h"
#include "simulator/images/Pixels.h"
#include "simulator/render/RenderCall.h"

namespace sim {

struct RenderRequest {
    std::string comp;                  // the composition's name; empty: the first one
    A_Time time{0, 1};
    AEGP_WorldType depth = AEGP_WorldType_8;
    int width = 0;                     // the destination's size; 0: the composition's
    int height = 0;
    size_t rowPadding = kWorldRowPadding;  // bytes after each destination row; 0 is refused
    Color destinationFill;             // what the destination holds before the call
    int cancelAtProgress = 0;          // the k-th progress report answers "cancelled"
};

// When a render call's parts ran, on the time-stamp counter (AnsweringTime::ticks), with
// the host's answering time (AnsweringTime::answeredTicks) around the render entry.
struct RenderTimes {
    uint64_t began = 0;              // the host's whole call, set-ups and contexts included
    uint64_t ended = 0;
    uint64_t entryBegan = 0;         // the render entry; both 0 when a set-up failed
    uint64_t entryEnded = 0;
    uint64_t answeredAtEntry = 0;
    uint64_t answeredAtEntryEnd = 0;
    uint64_t firstEntryCall = 0;     // the journal's sequence number of the entry's first call
};

struct RenderOutcome {
    std::string caller;                // the render entry's call, as journaled: "render 3"
    std::string failedCall;            // the entry call that failed the frame: "instance set-up 2"
    A_Err setup = A_Err_NONE;          // the first of global, instance and frame set-up to fail
    A_Err result = A_Err_NONE;         // the render entry's, when every set-up succeeded
    WorldPixels destination{AEGP_WorldType_8, 0, 0};  // as the call left it
    int layerContexts = 0;
    std::vector<ProgressReport> progress;
    RenderTimes times;
};

class RendererHost {
public:
    explicit RendererHost(HostState& host);

    // The entries to call: by default the first renderer the module registered.
    void useEntries(const PR_ArtisanEntryPoints& entries);

    // Renders one frame of a composition of the open project; thread-safe.
    RenderOutcome render(const RenderRequest& request);
    // Saving the project flattens each open instance into its composition's saved settings.
    A_Err save();
    // Closing the project sets every open instance down.
    void close();

    std::optional<std::vector<uint8_t>> savedSettings(const std::string& comp) const;
    PR_InstanceDataH instanceOf(const std::string& comp) const;
    std::vector<RendererMessage> messages() const;

    // Each entry as the host calls it. The host makes the flattened handle from the bytes
    // and frees what the module hands it back (also alongside an error). `call`, when given,
    // receives the instance set-up's name as journaled ("instance set-up 2").
    A_Err globalSetup();
    A_Err setupInstance(const std::vector<uint8_t>* flat, PR_InstanceDataH* instance, std::string* call = nullptr);
    A_Err flattenInstance(PR_InstanceDataH instance, std::vector<uint8_t>* flat);
    A_Err setdownInstance(PR_InstanceDataH instance);

private:
    struct InData;
    const PR_ArtisanEntryPoints& entries();
    // The composition's open instance, set up (after the global set-up) on its first frame;
    // on failure names the entry call that failed.
    A_Err instanceFor(const std::string& comp, PR_InstanceDataH* instance, std::string* failedCall);
    std::optional<std::vector<uint8_t>> savedLocked(const std::string& comp) const;

    HostState& host_;
    std::mutex entriesMutex_;
    std::optional<PR_ArtisanEntryPoints> entries_;
    mutable std::mutex mutex_;  // the instances and the saved settings
    bool globalSetUp_ = false;
    PR_GlobalDataH globalData_ = nullptr;
    std::map<std::string, PR_InstanceDataH> instances_;
    std::map<std::string, std::vector<uint8_t>> saved_;
    std::atomic<int> calls_{0};
};

}  // namespace sim
