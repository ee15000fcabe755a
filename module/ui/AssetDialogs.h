#pragma once
// The Windows dialogs that ask the user for an asset file or a folder. User-interface thread,
// with COM initialised by the caller; each dialog is modal to its owner.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qf {

// The standard open-file dialog for one existing static model (.glb, .obj) or texture
// (.png, .jpg, .jpeg), with the title given (null: the system's). Nothing when the user
// cancels or the dialog fails.
std::optional<std::wstring> chooseModelFile(HWND owner, const wchar_t* title);
std::optional<std::wstring> chooseTextureFile(HWND owner, const wchar_t* title);

// The shell's folder picker, for folders on disk only. Nothing when the user cancels. Throws
// `unavailableMessage` when the picker can't be created, and says so when it reports a
// choice that has no path on disk.
std::optional<std::filesystem::path> chooseFolder(HWND owner, const wchar_t* title,
                                                  const std::string& unavailableMessage);

}  // namespace qf
