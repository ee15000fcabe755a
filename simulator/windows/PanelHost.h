#pragma once
// The host's dockable panels: the create hooks plug-ins register and the panels open now.
// User-interface thread only.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "simulator/windows/PanelContainer.h"

namespace sim {

// One call of a create hook and what it answered.
struct PanelCreation {
    std::string matchName;
    A_Err result;
};

class PanelHost {
public:
    ~PanelHost();

    // Where the next panel opens, and its container's client size. A test may change them.
    PanelPlacement placement = PanelPlacement::Floating;
    SIZE openSize{344, 620};

    // False when a hook is already registered under the name.
    bool registerHook(PanelHookRegistration registration);
    const std::vector<PanelHookRegistration>& hooks() const { return hooks_; }

    // Opens the panel (its container made and handed to the create hook) or closes it. A
    // panel whose hook fails is closed again at once. False for a name nobody registered.
    bool toggle(const std::string& matchName, HWND mainWindow);

    // The open panel under the name, or null.
    PanelContainer* find(const std::string& matchName);
    PanelContainer* find(AEGP_PanelH panel);
    // The user closed a floating panel's window.
    void closeFrame(HWND frame);
    // Closes every panel; the host does it before it unloads plug-ins.
    void closeAll();

    const std::vector<PanelCreation>& creations() const { return creations_; }

private:
    void close(PanelContainer* panel);

    std::vector<PanelHookRegistration> hooks_;
    std::vector<std::unique_ptr<PanelContainer>> open_;
    std::vector<PanelCreation> creations_;
};

}  // namespace sim
