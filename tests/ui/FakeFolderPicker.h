#pragma once
// Stands in for the shell's folder picker in this thread's COM apartment while it lives, so
// that a test can make the picker fail in ways the real one doesn't on demand: it can't be
// created, or it reports a choice that has no path on disk.
#include <windows.h>

#include <memory>
#include <string>

namespace qftest {

class FakeFolderPicker {
public:
    enum class Behaviour {
        CannotBeCreated,
        ReturnsNoItem,         // Show succeeds, GetResult fails
        ItemHasNoPath,         // the item has no file-system path
        ItemHasAnEmptyPath,    // ... or an empty one
    };

    explicit FakeFolderPicker(Behaviour behaviour);
    ~FakeFolderPicker();
    FakeFolderPicker(const FakeFolderPicker&) = delete;
    FakeFolderPicker& operator=(const FakeFolderPicker&) = delete;

    // What the module set on the picker and how often it showed it.
    unsigned options() const;
    std::wstring title() const;
    HWND shownOwner() const;
    int shows() const;

    class Dialog;  // the picker's COM object

private:
    std::unique_ptr<Dialog> dialog_;
    DWORD cookie_ = 0;
};

}  // namespace qftest
