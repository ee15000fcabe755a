/*
 * Swaps in a window procedure that copies the text of each WM_SETTEXT message into texts, then
 * forwards the message to the window's previous procedure. The recorder's address is stored as a
 * window property, which the static procedure reads back; the destructor puts the previous
 * procedure back.
 */
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace qftest {

// Records every text put on a window, while it lives.
class TextRecorder {
public:
    explicit TextRecorder(HWND window) : window_(window) {
        // The property is set before the swap, so record can find this recorder from its first
        // message.
        SetPropW(window, L"QuillformTestRecorder", this);
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&record)));
    }
    ~TextRecorder() {
        // The previous procedure is restored before the property is removed, so record never runs
        // without it.
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropW(window_, L"QuillformTestRecorder");
    }
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    std::vector<std::wstring> texts;

private:
    static LRESULT CALLBACK record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<TextRecorder*>(GetPropW(window, L"QuillformTestRecorder"));
        // The text is copied, so it need not outlive the message.
        if (message == WM_SETTEXT) self->texts.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
        return CallWindowProcW(self->previous_, window, message, wParam, lParam);
    }
    HWND window_;
    WNDPROC previous_ = nullptr;
};

}  // namespace qftest
