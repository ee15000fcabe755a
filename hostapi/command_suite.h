#pragma once
// The host's menu commands.
#include "hostapi/types.h"

using AEGP_Command = A_long;
constexpr AEGP_Command AEGP_Command_ALL = -1;  // registers a hook for every command

// The host menus a command can be inserted into.
using AEGP_MenuID = A_long;
constexpr AEGP_MenuID AEGP_Menu_WINDOW = 8;

// Where in its menu a command goes; the sorted position keeps the menu alphabetical.
using AEGP_MenuInsertPos = A_long;
constexpr AEGP_MenuInsertPos AEGP_MENU_INSERT_SORTED = -2;


// User-interface thread only.
struct AEGP_CommandSuite1 {
    // A command id no other command of the host uses.
    A_Err (*AEGP_GetUniqueCommand)(AEGP_Command* command);

    // Adds the command to a host menu under `name` (UTF-8).
    A_Err (*AEGP_InsertMenuCommand)(AEGP_Command command, const A_char* name, AEGP_MenuID menu,
                                    AEGP_MenuInsertPos position);

    // Lets the user choose the command; a command starts disabled until enabled.
    A_Err (*AEGP_EnableCommand)(AEGP_Command command);

    // Shows or clears the check mark beside the command in its menu.
    A_Err (*AEGP_CheckMarkMenuCommand)(AEGP_Command command, A_Boolean check);
};

template <>
struct SuiteTraits<AEGP_CommandSuite1> {
    static constexpr const char* name = "AEGP Command Suite";
    static constexpr int32_t version = 1;
};
