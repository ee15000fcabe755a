/*
 * Stands in for the shell's file-open dialog class in this thread's COM apartment, so a module
 * that creates that class gets this fake instead of the real picker. One Dialog object is
 * registered as the class factory and is also the IFileDialog that CreateInstance hands out. The
 * module's SetOptions, SetTitle and Show calls are recorded there, and the FakeFolderPicker
 * accessors read them back. GetResult hands out an embedded FakeItem whose GetDisplayName fails or
 * yields an empty string, depending on the chosen behaviour. Neither object counts references:
 * both live exactly as long as the FakeFolderPicker, whose destructor revokes the registration.
 */
#include "FakeFolderPicker.h"

#include <objbase.h>
#include <shobjidl.h>

#include <cwchar>
#include <stdexcept>

namespace qftest {

namespace {

// An item of the shell's namespace whose display name is what the test wants.
class FakeItem : public IShellItem {
public:
    // With hasPath false, GetDisplayName fails; with true, it succeeds with an empty string.
    explicit FakeItem(bool hasPath) : hasPath_(hasPath) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        // Only IUnknown and IShellItem are answered; any other request gets a null out pointer and
        // E_NOINTERFACE.
        if (iid != IID_IUnknown && iid != IID_IShellItem) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IShellItem*>(this);
        return S_OK;
    }
    // Owned by its picker, which outlives every use the module makes of it: no counting.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetParent(IShellItem**) override { return E_NOTIMPL; }
    // The requested SIGDN is ignored. The out pointer is cleared first, so a caller sees null on
    // failure. On success the caller gets a CoTaskMemAlloc buffer holding only the terminator,
    // which it frees with CoTaskMemFree in the usual COM way.
    HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN, LPWSTR* name) override {
        *name = nullptr;
        if (!hasPath_) return E_INVALIDARG;
        *name = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(wchar_t)));
        **name = L'\0';
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Compare(IShellItem*, SICHINTF, int*) override { return E_NOTIMPL; }

private:
    bool hasPath_;
};

}  // namespace

// Because CreateInstance returns this same object, every dialog the module creates while the fake
// is registered shares one set of recorded fields.
class FakeFolderPicker::Dialog : public IFileDialog, public IClassFactory {
public:
    // item_ has a path only for ItemHasAnEmptyPath. Of the other behaviours, only ItemHasNoPath
    // ever reaches the item; CannotBeCreated and ReturnsNoItem fail earlier.
    explicit Dialog(Behaviour behaviour)
        : behaviour_(behaviour), item_(behaviour == Behaviour::ItemHasAnEmptyPath) {}

    Behaviour behaviour_;
    FakeItem item_;
    FILEOPENDIALOGOPTIONS options_ = 0;
    std::wstring title_;
    HWND owner_ = nullptr;
    int shows_ = 0;

    // Dialog derives from two interfaces that each inherit IUnknown, so the static_cast picks the
    // base. IUnknown is answered through IClassFactory, and IModalWindow through IFileDialog.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
        } else if (iid == IID_IFileDialog || iid == IID_IModalWindow) {
            *object = static_cast<IFileDialog*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IClassFactory
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID iid, void** object) override {
        *object = nullptr;
        // For CannotBeCreated, creating the dialog class fails with E_OUTOFMEMORY before any
        // interface is checked.
        if (behaviour_ == Behaviour::CannotBeCreated) return E_OUTOFMEMORY;
        // Only IFileDialog is handed out. A request for any derived dialog interface is refused
        // here.
        if (iid != IID_IFileDialog) return E_NOINTERFACE;
        *object = static_cast<IFileDialog*>(this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // IModalWindow and IFileDialog: what the module uses is recorded, the rest refused.
    HRESULT STDMETHODCALLTYPE Show(HWND owner) override {
        // No window appears and S_OK is always returned, so the module goes on to GetResult as
        // though the user had chosen something.
        owner_ = owner;
        ++shows_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetOptions(FILEOPENDIALOGOPTIONS options) override {
        options_ = options;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTitle(LPCWSTR title) override {
        title_ = title != nullptr ? title : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResult(IShellItem** item) override {
        *item = nullptr;
        // For ReturnsNoItem, Show has already succeeded and only the result fails.
        if (behaviour_ == Behaviour::ReturnsNoItem) return E_UNEXPECTED;
        *item = &item_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFileTypes(UINT, const COMDLG_FILTERSPEC*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetFileTypeIndex(UINT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFileTypeIndex(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IFileDialogEvents*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOptions(FILEOPENDIALOGOPTIONS*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDefaultFolder(IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFolder(IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFolder(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentSelection(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFileName(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFileName(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOkButtonLabel(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFileNameLabel(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddPlace(IShellItem*, FDAP) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDefaultExtension(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Close(HRESULT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetClientGuid(REFGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClearClientData() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFilter(IShellItemFilter*) override { return E_NOTIMPL; }
};

// REGCLS_MULTIPLEUSE lets every creation of the class go through this factory while it is
// registered. The registration fails, and the constructor throws, if COM has not been initialised
// on the calling thread.
FakeFolderPicker::FakeFolderPicker(Behaviour behaviour)
    : dialog_(std::make_unique<Dialog>(behaviour)) {
    IClassFactory* factory = dialog_.get();
    if (FAILED(CoRegisterClassObject(CLSID_FileOpenDialog, factory, CLSCTX_INPROC_SERVER,
                                     REGCLS_MULTIPLEUSE, &cookie_))) {
        throw std::runtime_error("cannot stand in for the folder picker");
    }
}

// The destructor body runs before dialog_ is destroyed, so the factory is unregistered before its
// object goes away.
FakeFolderPicker::~FakeFolderPicker() { CoRevokeClassObject(cookie_); }

// The accessors return what the last dialog call recorded: options 0, an empty title, a null owner
// and zero shows until the module calls them.
unsigned FakeFolderPicker::options() const { return dialog_->options_; }
std::wstring FakeFolderPicker::title() const { return dialog_->title_; }
HWND FakeFolderPicker::shownOwner() const { return dialog_->owner_; }
int FakeFolderPicker::shows() const { return dialog_->shows_; }

}  // namespace qftest
