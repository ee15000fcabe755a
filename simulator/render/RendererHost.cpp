/*
 * Drives a registered renderer's entry table from the host side. The entry table is chosen on
 * first use, global set-up runs once it succeeds, and one instance is set up per composition name,
 * seeded from settings saved in this session or stored with the project. For each frame, render
 * builds a call state holding a destination world and one layer context per layer instance,
 * registers them as handles under a render context, and then calls frame set-up and render. Each
 * entry call gets an InData whose lifetime opens and closes its caller slot, and mutex_ guards the
 * instances, saved settings and global set-up flag.
 */
#include "simulator/render/RendererHost.h"

#include <cstring>
#include <stdexcept>

#include "simulator/core/CallerScope.h"
#include "simulator/core/HostCall.h"

namespace sim {

namespace {

// The host's own contexts; the renderer only hands them back.
const auto kGlobalContext = reinterpret_cast<PR_GlobalContextH>(0x6C0BA10);
const auto kInstanceContext = reinterpret_cast<PR_InstanceContextH>(0x1457A10);

// Shared by globalSetup and instanceFor, so a failed global set-up is reported under the same name
// its InData gave the call.
const std::string kGlobalSetupCall = "global set-up";

// The msg_func every entry call receives: it records the message with the current caller's name
// under the host mutex, turns a null message into an empty string, and always answers success to
// the module.
A_Err showMessage(A_long error, const A_char* message) {
    HostState& host = currentHost();
    std::lock_guard lock(host.mutex);
    host.rendererMessages.push_back({currentCaller(), error, message ? message : ""});
    return A_Err_NONE;
}

}  // namespace

// One entry call's in-data, with a basic suite of its own, named for the journal.
struct RendererHost::InData {
    // Members initialise in declaration order, so the caller slot is opened before the scope, and
    // each entry call gets the basic suite of its own slot.
    InData(HostState& host, const std::string& caller)
        : host_(host), slot_(host.suites.openCaller(caller)), scope_(caller) {
        data.pica_basicP = host.suites.basicSuite(slot_);
        data.msg_func = anyThread<"msg_func", showMessage>;
    }
    // The slot closes when the InData leaves scope; the extra braces in setupInstance and
    // flattenInstance end the call before the host frees the flat handle.
    ~InData() { host_.suites.closeCaller(slot_); }

    PR_InData data{};

private:
    HostState& host_;
    int slot_;
    CallerScope scope_;
};

RendererHost::RendererHost(HostState& host) : host_(host) {}

void RendererHost::useEntries(const PR_ArtisanEntryPoints& entries) {
    std::lock_guard lock(entriesMutex_);
    entries_ = entries;
}

// An explicit useEntries wins; otherwise the first registered renderer's entries are copied and
// kept, so later registrations do not change them. Throws std::logic_error when none is
// registered. Locks are taken in the order entriesMutex_, then the host mutex.
const PR_ArtisanEntryPoints& RendererHost::entries() {
    std::lock_guard lock(entriesMutex_);
    if (!entries_) {
        std::lock_guard hostLock(host_.mutex);
        if (host_.artisans.empty()) throw std::logic_error("simulator: no renderer is registered");
        entries_ = host_.artisans.front().entries;
    }
    return *entries_;
}

A_Err RendererHost::globalSetup() {
    const PR_ArtisanEntryPoints& e = entries();
    // A renderer without this entry counts as set up, and globalData_ stays null.
    if (e.global_setup_func0 == nullptr) return A_Err_NONE;
    InData in(host_, kGlobalSetupCall);
    PR_GlobalDataH global = nullptr;
    const A_Err err = e.global_setup_func0(&in.data, kGlobalContext, &global);
    // The global data is stored even when the entry failed, and later calls pass it on unchanged.
    globalData_ = global;
    return err;
}

// The instance is reset to null first, so a missing entry or a failure leaves no stale handle. A
// null `flat` passes no handle at all, while an empty vector passes a zero-size allocation.
A_Err RendererHost::setupInstance(const std::vector<uint8_t>* flat, PR_InstanceDataH* instance, std::string* call) {
    const PR_ArtisanEntryPoints& e = entries();
    *instance = nullptr;
    if (e.setup_instance_func0 == nullptr) return A_Err_NONE;
    PR_FlatHandle flatHandle = nullptr;
    if (flat != nullptr) {
        flatHandle = host_.memory.allocate("saved renderer settings", flat->size(), true);
        void* data = nullptr;
        host_.memory.lock(flatHandle, &data);
        if (!flat->empty()) std::memcpy(data, flat->data(), flat->size());
        host_.memory.unlock(flatHandle);
    }
    A_Err err;
    {
        // calls_ numbers instance set-up, flatten, set-down and render in one sequence, so after
        // "instance set-up 1" the next render is "render 2".
        const std::string name = "instance set-up " + std::to_string(++calls_);
        if (call != nullptr) *call = name;
        InData in(host_, name);
        err = e.setup_instance_func0(&in.data, kGlobalContext, kInstanceContext, globalData_, 0,
                                     flatHandle, instance);
    }
    // The flat handle is the host's own input and is freed whatever the result.
    if (flatHandle != nullptr) host_.memory.free(flatHandle);
    // Freeing here means the caller sees null after a failure, and instanceFor caches nothing.
    if (err != A_Err_NONE && *instance != nullptr) {
        host_.memory.free(*instance);  // handed over with the error; the host owns it
        *instance = nullptr;
    }
    return err;
}

A_Err RendererHost::flattenInstance(PR_InstanceDataH instance, std::vector<uint8_t>* flat) {
    const PR_ArtisanEntryPoints& e = entries();
    if (e.flatten_instance_func0 == nullptr) return A_Err_NONE;
    PR_FlatHandle flatHandle = nullptr;
    A_Err err;
    {
        InData in(host_, "flatten " + std::to_string(++calls_));
        err = e.flatten_instance_func0(&in.data, kGlobalContext, kInstanceContext, globalData_,
                                       instance, &flatHandle);
    }
    if (flatHandle != nullptr) {
        // Bytes are copied out only on success, but any handle the module returned is freed either
        // way, including alongside an error.
        if (err == A_Err_NONE && flat != nullptr) *flat = host_.memory.bytes(flatHandle);
        host_.memory.free(flatHandle);
    }
    return err;
}

A_Err RendererHost::setdownInstance(PR_InstanceDataH instance) {
    const PR_ArtisanEntryPoints& e = entries();
    if (e.setdown_instance_func0 == nullptr) return A_Err_NONE;
    InData in(host_, "set-down " + std::to_string(++calls_));
    return e.setdown_instance_func0(&in.data, kGlobalContext, kInstanceContext, globalData_, instance);
}

// Runs under mutex_, so renders of different compositions wait on each other's set-ups. A failed
// global or instance set-up is not recorded, so the next frame tries it again.
A_Err RendererHost::instanceFor(const std::string& comp, PR_InstanceDataH* instance, std::string* failedCall) {
    std::lock_guard lock(mutex_);
    if (!globalSetUp_) {
        const A_Err err = globalSetup();
        if (err != A_Err_NONE) {
            *failedCall = kGlobalSetupCall;
            return err;
        }
        globalSetUp_ = true;
    }
    auto it = instances_.find(comp);
    if (it != instances_.end()) {
        *instance = it->second;
        return A_Err_NONE;
    }
    // Settings saved in this session take precedence over those stored with the project.
    const std::optional<std::vector<uint8_t>> flat = savedLocked(comp);
    std::string call;
    const A_Err err = setupInstance(flat ? &*flat : nullptr, instance, &call);
    if (err == A_Err_NONE) {
        instances_[comp] = *instance;
    } else {
        *failedCall = call;
    }
    return err;
}

// An instance set-up failure does not stop the contexts from being built and then ended; only
// frame set-up and render are skipped. The outcome still carries the destination, the
// layer-context count and the progress.
RenderOutcome RendererHost::render(const RenderRequest& request) {
    RenderOutcome outcome;
    outcome.times.began = AnsweringTime::ticks();
    host_.calls.beginRenderCall();
    host_.suites.beginRenderCall();
    auto project = host_.project();
    const Item* item = &project->compToRender(request.comp);
    const PR_ArtisanEntryPoints& e = entries();
    PR_InstanceDataH instance = nullptr;
    outcome.setup = instanceFor(item->name, &instance, &outcome.failedCall);
    // Numbered after instanceFor, so a set-up made for this frame gets the lower number ("instance
    // set-up 4", then "render 5"), and frame set-up reuses this number.
    const int number = ++calls_;
    outcome.caller = "render " + std::to_string(number);

    auto state = std::make_shared<RenderCallState>();
    state->name = outcome.caller;
    state->project = project;
    state->comp = &item->comp;
    state->time = request.time;
    state->cancelAtProgress = request.cancelAtProgress;
    // A size of 0 or less falls back to the composition's size; for example, width 0 on a
    // 1920-wide composition gives 1920.
    state->destination = std::make_shared<WorldPixels>(
        request.depth, request.width > 0 ? request.width : item->width,
        request.height > 0 ? request.height : item->height, request.rowPadding);
    state->destination->fill(request.destinationFill);
    state->instances = layerInstances(*project, item->comp);

    using Owner = HandleTable::Owner;
    HandleTable& handles = host_.handles;
    // The handle table holds the call state. Each layer-context record holds the shared state plus
    // its index, and resolves its instance through call->instances[index].
    auto* context = static_cast<PR_RenderContextH>(
        handles.add(HandleKind::RenderContext, Owner::Host, state, outcome.caller));
    state->destinationHandle = static_cast<AEGP_WorldH>(handles.add(
        HandleKind::World, Owner::Host, state->destination, "destination of " + outcome.caller, context));
    for (size_t i = 0; i < state->instances.size(); ++i) {
        state->layerContexts.push_back(static_cast<AEGP_RenderLayerContextH>(handles.add(
            HandleKind::LayerContext, Owner::Host,
            std::make_shared<LayerContextRecord>(LayerContextRecord{state, i}),
            "layer context " + std::to_string(i) + " of " + outcome.caller, context)));
    }
    outcome.layerContexts = static_cast<int>(state->instances.size());

    PR_RenderDataH renderData = nullptr;
    // Frame set-up runs only after a successful instance set-up; its error replaces outcome.setup
    // and names the frame set-up call.
    if (outcome.setup == A_Err_NONE && e.frame_setup_func0 != nullptr) {
        const std::string call = "frame set-up " + std::to_string(number);
        InData in(host_, call);
        outcome.setup = e.frame_setup_func0(&in.data, kGlobalContext, kInstanceContext, context, globalData_,
                                            instance, &renderData);
        if (outcome.setup != A_Err_NONE) outcome.failedCall = call;
    }
    if (outcome.setup == A_Err_NONE) {
        InData in(host_, outcome.caller);
        RenderTimes& times = outcome.times;
        // The journal sequence and answering-time snapshots bracket only the render entry, so what
        // happened inside it can be isolated.
        times.firstEntryCall = host_.calls.nextSequence();
        times.answeredAtEntry = host_.answering.answeredTicks();
        times.entryBegan = AnsweringTime::ticks();
        outcome.result = e.render_func(&in.data, kGlobalContext, kInstanceContext, context,
                                       globalData_, instance, renderData);
        times.entryEnded = AnsweringTime::ticks();
        times.answeredAtEntryEnd = host_.answering.answeredTicks();
        if (outcome.result != A_Err_NONE) outcome.failedCall = outcome.caller;
    }
    // The local shared_ptr keeps the destination alive after the handles end, so it is copied
    // afterwards.
    handles.end(context);
    outcome.destination = *state->destination;
    {
        // Read under the call state's own mutex, the one declared alongside the progress list.
        std::lock_guard lock(state->mutex);
        outcome.progress = state->progress;
    }
    outcome.times.ended = AnsweringTime::ticks();
    return outcome;
}

// Every open instance is flattened. Successes overwrite saved_ even when another instance failed,
// and the first error in composition-name order is returned.
A_Err RendererHost::save() {
    std::lock_guard lock(mutex_);
    A_Err first = A_Err_NONE;
    for (const auto& [comp, instance] : instances_) {
        std::vector<uint8_t> flat;
        const A_Err err = flattenInstance(instance, &flat);
        if (err == A_Err_NONE) {
            saved_[comp] = flat;
        } else if (first == A_Err_NONE) {
            first = err;
        }
    }
    return first;
}

// Set-down errors are ignored. saved_, globalData_ and globalSetUp_ are kept, so later frames set
// up fresh instances from the last saved bytes without a new global set-up.
void RendererHost::close() {
    std::lock_guard lock(mutex_);
    for (const auto& [comp, instance] : instances_) setdownInstance(instance);
    instances_.clear();
}

std::optional<std::vector<uint8_t>> RendererHost::savedSettings(const std::string& comp) const {
    std::lock_guard lock(mutex_);
    return savedLocked(comp);
}

// Callers must hold mutex_; the bytes are returned as a copy.
std::optional<std::vector<uint8_t>> RendererHost::savedLocked(const std::string& comp) const {
    auto it = saved_.find(comp);
    if (it != saved_.end()) return it->second;
    const auto& stored = host_.project()->data().rendererSettings;
    auto found = stored.find(comp);
    if (found != stored.end()) return found->second;
    return std::nullopt;
}

PR_InstanceDataH RendererHost::instanceOf(const std::string& comp) const {
    std::lock_guard lock(mutex_);
    auto it = instances_.find(comp);
    return it == instances_.end() ? nullptr : it->second;
}

std::vector<RendererMessage> RendererHost::messages() const {
    std::lock_guard lock(host_.mutex);
    return host_.rendererMessages;
}

}  // namespace sim
