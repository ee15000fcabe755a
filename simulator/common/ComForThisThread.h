#pragma once
// COM for the calling thread while this lives. The thread may already be in either apartment;
// either serves, and only an initialisation this made is undone.
#include <objbase.h>

namespace sim {

class ComForThisThread {
public:
    ComForThisThread() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComForThisThread() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

private:
    HRESULT result_;
};

}  // namespace sim
