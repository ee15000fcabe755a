#include "host/HostStrings.h"

#include <windows.h>

#include <optional>

#include "host/AEError.h"
#include "host/ModuleGlobals.h"
#include "host/SuiteHolder.h"

namespace qf {

namespace {

// Locks the handle, hands the data to `read`, then unlocks and frees it; a null handle or
// data gives `empty`. A failed lock throws and leaves the handle to the host.
template <typename Read>
std::string consumeHandle(const AEGP_MemorySuite1& memory, AEGP_MemHandle handle, Read read) {
    if (handle == nullptr) return {};
    void* data = nullptr;
    throwIfAeError(memory.AEGP_LockMemHandle(handle, &data));
    std::string text = data != nullptr ? read(data) : std::string();
    memory.AEGP_UnlockMemHandle(handle);
    memory.AEGP_FreeMemHandle(handle);
    return text;
}

std::string consumeText(const AEGP_MemorySuite1& memory, AEGP_MemHandle handle) {
    return consumeHandle(memory, handle, [](void* data) { return std::string(static_cast<char*>(data)); });
}

std::string consumeUtf16Text(const AEGP_MemorySuite1& memory, AEGP_MemHandle handle) {
    return consumeHandle(memory, handle, [](void* data) { return utf16ToUtf8(static_cast<const wchar_t*>(data)); });
}

}  // namespace

std::string utf16ToUtf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 1, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    if (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

std::wstring utf8ToUtf16(std::string_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(size > 0 ? size : 0, L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
    return out;
}

std::string memHandleToString(AEGP_MemHandle handle) {
    if (handle == nullptr) return {};
    SuiteHolder<AEGP_MemorySuite1> memory(basicSuite);
    return consumeText(*memory.get(), handle);
}

std::string utf16MemHandleToUtf8(AEGP_MemHandle handle) {
    if (handle == nullptr) return {};
    SuiteHolder<AEGP_MemorySuite1> memory(basicSuite);
    return consumeUtf16Text(*memory.get(), handle);
}

namespace {

// Converts both handles with one acquisition of the memory suite; the second is consumed
// even when the first conversion throws, or the acquisition, which the second then tries
// again on its own.
template <typename Convert>
std::pair<std::string, std::string> consumeBoth(AEGP_MemHandle first, AEGP_MemHandle second, Convert convert) {
    if (first == nullptr && second == nullptr) return {};
    std::optional<SuiteHolder<AEGP_MemorySuite1>> memory;
    try {
        memory.emplace(basicSuite);
    } catch (...) {
        try {
            const SuiteHolder<AEGP_MemorySuite1> own(basicSuite);
            convert(*own.get(), second);
        } catch (...) {
        }
        throw;
    }
    std::string a = [&] {
        try {
            return convert(*memory->get(), first);
        } catch (...) {
            try {
                convert(*memory->get(), second);
            } catch (...) {
            }
            throw;
        }
    }();
    return {std::move(a), convert(*memory->get(), second)};
}

}  // namespace

std::pair<std::string, std::string> memHandlesToStrings(AEGP_MemHandle first, AEGP_MemHandle second) {
    return consumeBoth(first, second, consumeText);
}

std::pair<std::string, std::string> utf16MemHandlesToUtf8(AEGP_MemHandle first, AEGP_MemHandle second) {
    return consumeBoth(first, second, consumeUtf16Text);
}

}  // namespace qf
