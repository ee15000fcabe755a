/*
 * Shows the Windows dialogs that let the user pick one existing model or texture file, or one
 * folder on disk. Both file pickers share one helper built on OPENFILENAMEW and differ only in
 * their filter. The folder picker uses the COM shell dialog and returns the chosen item's
 * file-system path. A cancel gives nothing, while a folder picker that can't be created, or a
 * choice with no path on disk, throws std::runtime_error.
 */
#include "ui/AssetDialogs.h"

#include <commdlg.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace qf {

namespace {

// The chosen file and its folder must exist, and the dialog puts back the process's current
// directory, so relative paths elsewhere in the host keep their meaning.
constexpr DWORD kOpenFileFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
constexpr FILEOPENDIALOGOPTIONS kFolderOptions =
    FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
// Counted in wide characters, terminator included; a longer path makes GetOpenFileNameW return 0,
// and the caller then gets nothing.
constexpr DWORD kFileBufferLength = 32768;

// GetDisplayName allocates its string with the COM task allocator, so this deleter lets a
// unique_ptr free it on every way out, throws included.
struct CoTaskMemDeleter {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

[[noreturn]] void throwNoFolderPath() {
    throw std::runtime_error("The chosen folder has no path on disk; choose a folder on a drive.");
}

// The open-file dialog for one existing file, with one filter: a name and ";"-separated
// patterns.
std::optional<std::wstring> chooseExistingFile(HWND owner, const wchar_t* title,
                                               std::wstring_view filterName,
                                               std::wstring_view patterns) {
    std::wstring filter;
    // The filter is a list of name/pattern pairs ended by an empty string, e.g.
    // "Textures\0*.png;*.jpg;*.jpeg\0\0"; std::wstring holds the embedded nulls that a C string
    // literal would cut off.
    filter.append(filterName).append(1, L'\0').append(patterns).append(2, L'\0');
    std::wstring file(kFileBufferLength, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = kFileBufferLength;
    dialog.lpstrTitle = title;
    dialog.Flags = kOpenFileFlags;
    if (GetOpenFileNameW(&dialog) == 0) return std::nullopt;
    // The buffer is zero-filled and the dialog writes one terminated path, so the text ends at the
    // first null and the unused tail is dropped.
    file.resize(file.find(L'\0'));
    return file;
}

}  // namespace

std::optional<std::wstring> chooseModelFile(HWND owner, const wchar_t* title) {
    return chooseExistingFile(owner, title, L"Static 3D models", L"*.glb;*.obj");
}

std::optional<std::wstring> chooseTextureFile(HWND owner, const wchar_t* title) {
    return chooseExistingFile(owner, title, L"Textures", L"*.png;*.jpg;*.jpeg");
}

std::optional<std::filesystem::path> chooseFolder(HWND owner, const wchar_t* title,
                                                  const std::string& unavailableMessage) {
    Microsoft::WRL::ComPtr<IFileDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog)))) {
        throw std::runtime_error(unavailableMessage);
    }
    dialog->SetOptions(kFolderOptions);
    dialog->SetTitle(title);
    // Show fails on a cancel as well as on other errors, and both count as no choice.
    if (FAILED(dialog->Show(owner))) return std::nullopt;

    Microsoft::WRL::ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(&item)) || item == nullptr) throwNoFolderPath();
    wchar_t* name = nullptr;
    // SIGDN_FILESYSPATH fails for shell items that have no disk path, such as virtual folders.
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) throwNoFolderPath();
    // Ownership is taken before the null and empty checks, so the string is freed even when the
    // next line throws.
    const std::unique_ptr<wchar_t, CoTaskMemDeleter> owned(name);
    if (name == nullptr || *name == L'\0') throwNoFolderPath();
    return std::filesystem::path(name);
}

}  // namespace qf
