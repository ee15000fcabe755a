/*
 * Keeps all plug-in commands in one list in menu order, each menu's entries found by filtering it;
 * commands are found by id with a linear search.
 */
#include "simulator/core/HostMenu.h"

#include <algorithm>

namespace sim {

bool HostMenu::insert(AEGP_Command command, std::string name, AEGP_MenuID menu,
                      AEGP_MenuInsertPos position) {
    // Command ids are unique across all menus, so a second insert of the same id fails even for
    // another menu.
    if (entry(command) != nullptr) return false;
    MenuCommand added{command, std::move(name), menu, position};
    auto place = commands_.end();
    if (position == AEGP_MENU_INSERT_SORTED) {
        // Example: with "Alpha" and "Gamma" in the menu, "Beta" goes before "Gamma"; names compare
        // bytewise, so uppercase sorts before lowercase. With no greater name the command is
        // appended, still last in its menu.
        place = std::find_if(commands_.begin(), commands_.end(), [&](const MenuCommand& other) {
            return other.menu == menu && other.name > added.name;
        });
    }
    commands_.insert(place, std::move(added));
    return true;
}

bool HostMenu::enable(AEGP_Command command) {
    MenuCommand* found = entry(command);
    if (found == nullptr) return false;
    found->enabled = true;
    return true;
}

bool HostMenu::checkMark(AEGP_Command command, bool checked) {
    MenuCommand* found = entry(command);
    if (found == nullptr) return false;
    found->checked = checked;
    return true;
}

std::vector<MenuCommand> HostMenu::commandsOf(AEGP_MenuID menu) const {
    std::vector<MenuCommand> out;
    for (const MenuCommand& command : commands_) {
        if (command.menu == menu) out.push_back(command);
    }
    return out;
}

std::optional<MenuCommand> HostMenu::find(const std::string& name, AEGP_MenuID menu) const {
    for (const MenuCommand& command : commands_) {
        if (command.menu == menu && command.name == name) return command;
    }
    return std::nullopt;
}

MenuCommand* HostMenu::entry(AEGP_Command command) {
    for (MenuCommand& existing : commands_) {
        if (existing.command == command) return &existing;
    }
    return nullptr;
}

}  // namespace sim
