#include "host/HostStrings.h"

#include <windows.h>

#include "host/AEError.h"
#include "host/ModuleGlobals.h"
#include "host/SuiteHolder.h"

namespace qf {

namespace {

// Locks the handle, hands the data to `read`, then unlocks and frees it; a null handle or
// data gives `empty`. A failed lock throws and leaves the handle to the host.
template <typename String, typename Read>
String consumeHandle(AEGP_MemHandle handle, String empty, Read read) {
    if (handle == nullptr) return empty;
    SuiteHolder<AEGP_MemorySuite1> memory(basicSuite);
    void* data = nullptr;
    throwIfAeError(memory->AEGP_LockMemHandle(handle, &data));
    String text = data != nullptr ? read(data) : std::move(empty);
    memory->AEGP_UnlockMemHandle(handle);
    memory->AEGP_FreeMemHandle(handle);
    return text;
}

template <typename String>
String utf16ToUtf8In(const wchar_t* text, const typename String::allocator_type& allocator) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    String out(size > 0 ? size : 1, '\0', allocator);
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    if (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

}  // namespace

std::string utf16ToUtf8(const wchar_t* text) { return utf16ToUtf8In<std::string>(text, {}); }

std::wstring utf8ToUtf16(std::string_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(size > 0 ? size : 0, L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
    return out;
}

std::string memHandleToString(AEGP_MemHandle handle) {
    return consumeHandle(handle, std::string(), [](void* data) { return std::string(static_cast<char*>(data)); });
}

std::string utf16MemHandleToUtf8(AEGP_MemHandle handle) {
    return consumeHandle(handle, std::string(),
                         [](void* data) { return utf16ToUtf8(static_cast<const wchar_t*>(data)); });
}

namespace {

// Converts both handles; the second is consumed even when the first conversion throws.
template <typename Convert>
auto consumeBoth(AEGP_MemHandle first, AEGP_MemHandle second, Convert convert) {
    using String = decltype(convert(first));
    String a = [&] {
        try {
            return convert(first);
        } catch (...) {
            try {
                convert(second);
            } catch (...) {
            }
            throw;
        }
    }();
    return std::pair<String, String>(std::move(a), convert(second));
}

}  // namespace

std::pair<std::string, std::string> memHandlesToStrings(AEGP_MemHandle first, AEGP_MemHandle second) {
    return consumeBoth(first, second, memHandleToString);
}

std::pair<std::string, std::string> utf16MemHandlesToUtf8(AEGP_MemHandle first, AEGP_MemHandle second) {
    return consumeBoth(first, second, [](AEGP_MemHandle handle) { return utf16MemHandleToUtf8(handle); });
}

std::pair<std::pmr::string, std::pmr::string> utf16MemHandlesToUtf8(AEGP_MemHandle first, AEGP_MemHandle second,
                                                                    std::pmr::memory_resource* memory) {
    const std::pmr::polymorphic_allocator<char> allocator(memory);
    return consumeBoth(first, second, [&allocator](AEGP_MemHandle handle) {
        return consumeHandle(handle, std::pmr::string(allocator), [&allocator](void* data) {
            return utf16ToUtf8In<std::pmr::string>(static_cast<const wchar_t*>(data), allocator);
        });
    });
}

}  // namespace qf
