/*
 * Keeps the create hooks registered by match name and the panels open now, each owned by a
 * unique_ptr in open_. toggle opens or closes a panel by name and records each create-hook call in
 * creations_. Closing always takes a panel off open_ before its windows are destroyed, since their
 * destruction calls back into the plug-in.
 */
#include "simulator/windows/PanelHost.h"

#include <algorithm>

namespace sim {

PanelHost::~PanelHost() { closeAll(); }

bool PanelHost::registerHook(PanelHookRegistration registration) {
    for (const PanelHookRegistration& hook : hooks_) {
        // A second registration under a taken name is refused; the first one stays.
        if (hook.matchName == registration.matchName) return false;
    }
    hooks_.push_back(std::move(registration));
    return true;
}

bool PanelHost::toggle(const std::string& matchName, HWND mainWindow) {
    const auto hook = std::find_if(hooks_.begin(), hooks_.end(), [&](const auto& registration) {
        return registration.matchName == matchName;
    });
    if (hook == hooks_.end()) return false;

    if (PanelContainer* open = find(matchName)) {
        close(open);
        return true;
    }
    // placement and openSize are read when a panel opens; changing them later does not move panels
    // already open.
    auto panel = std::make_unique<PanelContainer>(*hook, placement, mainWindow, openSize);
    PanelContainer& opened = *panel;
    open_.push_back(std::move(panel));  // the hook may ask about its own panel already
    const A_Err result = opened.create();
    creations_.push_back({matchName, result});
    // The failed call stays recorded in creations_ with its error while the panel is closed.
    if (result != A_Err_NONE) close(&opened);
    return true;
}

PanelContainer* PanelHost::find(const std::string& matchName) {
    for (const auto& panel : open_) {
        if (panel->registration().matchName == matchName) return panel.get();
    }
    return nullptr;
}

PanelContainer* PanelHost::find(AEGP_PanelH handle) {
    for (const auto& panel : open_) {
        if (panel->handle() == handle) return panel.get();
    }
    return nullptr;
}

void PanelHost::closeFrame(HWND frame) {
    for (const auto& panel : open_) {
        if (panel->placement() == PanelPlacement::Floating && panel->frame() == frame) {
            close(panel.get());
            return;
        }
    }
}

void PanelHost::close(PanelContainer* panel) {
    // Taken off the list first: destroying the windows calls into the plug-in, which may
    // ask the host about its panel again.
    const auto found = std::find_if(open_.begin(), open_.end(),
                                    [&](const auto& other) { return other.get() == panel; });
    if (found == open_.end()) return;
    // The panel is destroyed when closing leaves scope, after it is already off the list.
    std::unique_ptr<PanelContainer> closing = std::move(*found);
    open_.erase(found);
}

void PanelHost::closeAll() {
    // Moved out first, so find() gives null for every panel while their windows are being
    // destroyed.
    std::vector<std::unique_ptr<PanelContainer>> closing = std::move(open_);
    open_.clear();
    closing.clear();
}

}  // namespace sim
