#pragma once
// The host's menus as far as plug-ins reach them: commands a plug-in inserts, whether each
// is enabled and whether it carries a check mark. User-interface thread.
#include <optional>
#include <string>
#include <vector>

#include "hostapi/command_suite.h"

namespace sim {

struct MenuCommand {
    AEGP_Command command;
    std::string name;
    AEGP_MenuID menu;
    AEGP_MenuInsertPos position;  // as the plug-in asked
    bool enabled = false;
    bool checked = false;
};

class HostMenu {
public:
    // Sorted inserts keep a menu's plug-in commands in name order. False when the command
    // is already in a menu.
    bool insert(AEGP_Command command, std::string name, AEGP_MenuID menu,
                AEGP_MenuInsertPos position);
    // False for a command that is in no menu.
    bool enable(AEGP_Command command);
    bool checkMark(AEGP_Command command, bool checked);

    // The commands of one menu, top to bottom.
    std::vector<MenuCommand> commandsOf(AEGP_MenuID menu) const;
    std::optional<MenuCommand> find(const std::string& name, AEGP_MenuID menu) const;

private:
    MenuCommand* entry(AEGP_Command command);
    std::vector<MenuCommand> commands_;
};

}  // namespace sim
