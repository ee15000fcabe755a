/*
 * The script's begin, update and end calls each take progressMutex, check their arguments and
 * whether a thread handle is held, and reach the window thread only through the shared atomics,
 * the started event and posted messages. Begin resets the flags, stores the figures, pins the
 * module and starts the thread, then waits for its signal. A start that fails or is late is torn
 * down through the same stop routine that end and terminate use. A non-null progressThread is what
 * marks a window as running.
 */
#include "extobject/ProgressCalls.h"

#include <windows.h>

#include <optional>

#include "extobject/ProgressArguments.h"
#include "extobject/ProgressState.h"
#include "extobject/ProgressWindow.h"

namespace qf {

namespace {

constexpr DWORD kStartTimeout = 3000;
constexpr DWORD kStopTimeout = 5000;

void writeBoolean(TaggedData* result, bool value) {
    result->doubleValue = 0.0;
    result->intValue = value ? 1 : 0;
    result->type = kTaggedBoolean;
    result->filler = 0;
}

void closeHandle(HANDLE& handle) {
    if (handle != nullptr) CloseHandle(handle);
    handle = nullptr;
}

// Asks a running window to close and waits for its thread. True when the thread ended (its
// handles are then closed); a thread that did not end keeps its handles, so nothing new
// starts until a later stop sees it end. Call under progressMutex.
bool stopProgressWindow() {
    if (progressThread == nullptr) return true;
    // The flag is set before the post, so a window still being created sees it when it checks
    // after SetEvent, even though no window existed to post to.
    progressStopRequested.store(true);
    if (const HWND window = progressWindow.load()) {
        PostMessageW(window, kProgressCloseMessage, 0, 0);
    }
    // On timeout both handles stay set, so beginProgress keeps answering kProgressWrongState until
    // a later stop sees the thread end.
    if (WaitForSingleObject(progressThread, kStopTimeout) != WAIT_OBJECT_0) return false;
    closeHandle(progressThread);
    closeHandle(progressStartedEvent);
    return true;
}

// A reference on this module for the window thread, which gives it back when it ends.
HMODULE pinThisModule() {
    HMODULE module = nullptr;
    // Looking up the module by an address inside it, without the unchanged-refcount flag, adds a
    // reference; the thread drops it in FreeLibraryAndExitThread.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(&progressThreadMain), &module);
    return module;
}

}  // namespace

long beginProgress(const TaggedData* argv, long argc, TaggedData* result) {
    std::lock_guard lock(progressMutex);
    const std::optional<ProgressFigures> figures = readProgressFigures(argv, argc);
    if (!figures || result == nullptr) return kProgressBadArguments;
    if (progressThread != nullptr) return kProgressWrongState;

    // Both flags are reset before the thread starts, so a cancel or stop left from an earlier
    // window does not end the new one at its first update.
    progressCancelled.store(false);
    progressStopRequested.store(false);
    progressCurrent.store(figures->current);
    progressTotal.store(figures->total);

    progressStartedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (progressStartedEvent == nullptr) return kProgressWrongState;
    const HMODULE module = pinThisModule();
    if (module == nullptr) {
        closeHandle(progressStartedEvent);
        return kProgressWrongState;
    }
    progressThread = CreateThread(nullptr, 0, progressThreadMain, module, 0, nullptr);
    if (progressThread == nullptr) {
        FreeLibrary(module);
        closeHandle(progressStartedEvent);
        return kProgressWrongState;
    }

    // The event alone is not enough: the thread also sets it when the window could not be made,
    // and then progressWindow is still null.
    if (WaitForSingleObject(progressStartedEvent, kStartTimeout) == WAIT_OBJECT_0 &&
        progressWindow.load() != nullptr) {
        writeBoolean(result, true);
        return kProgressOk;
    }
    stopProgressWindow();
    return kProgressWrongState;
}

long updateProgress(const TaggedData* argv, long argc, TaggedData* result) {
    std::lock_guard lock(progressMutex);
    const std::optional<ProgressFigures> figures = readProgressFigures(argv, argc);
    if (!figures || result == nullptr) return kProgressBadArguments;
    if (progressThread == nullptr) return kProgressWrongState;

    progressCurrent.store(figures->current);
    progressTotal.store(figures->total);
    if (const HWND window = progressWindow.load()) {
        PostMessageW(window, kProgressUpdateMessage, 0, 0);
    }
    writeBoolean(result, !progressCancelled.load() && !progressStopRequested.load());
    return kProgressOk;
}

long endProgress(const TaggedData*, long argc, TaggedData* result) {
    std::lock_guard lock(progressMutex);
    if (argc != 0 || result == nullptr) return kProgressBadArguments;
    writeBoolean(result, stopProgressWindow());
    return kProgressOk;
}

void terminateProgress() {
    std::lock_guard lock(progressMutex);
    stopProgressWindow();
}

}  // namespace qf
