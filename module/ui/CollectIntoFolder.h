#pragma once
// Collecting the project's assets into a new folder the user places, shared by the effect's
// Collect button and the panel's. User-interface thread, with COM initialised.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qf {

// Asks for a parent folder in the shell's picker (`title`; `unavailableMessage` is thrown when
// it can't open), reads the assets of `assetList` (a Quillform.assetData() reply), runs
// `beforeCopying` and copies them into "Kivo Drift Collected <tick>" in that folder. Gives
// the Quillform.collectApply call that hands the script their new places, or nothing when
// the user cancels. Throws on failure.
std::optional<std::string> collectIntoNewFolder(HWND owner, const wchar_t* title,
                                                const std::string& unavailableMessage,
                                                std::string_view assetList,
                                                const std::function<void()>& beforeCopying = {});

}  // namespace qf
