/*
 * Reads a file's size and last-write time for its asset stamp. On Windows they come from an opened
 * handle and elsewhere through std::filesystem. Every failure gives nothing instead of throwing.
 */
#include "assets/AssetFileStamp.h"

#ifdef _WIN32
#include "assets/FileHandle.h"
#else
#include <chrono>
#endif

namespace qf {

#ifdef _WIN32

namespace {

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochInFileTimeTicks = 116444736000000000;

}  // namespace

// The C runtime's stat that std::filesystem uses here keeps whole seconds only; the handle's
// information has the file system's own 100 ns resolution.
std::optional<AssetFileStamp> statAssetFile(const std::filesystem::path& path) {
    // Read-attributes access with full sharing neither blocks writers nor is blocked by them.
    // Backup semantics lets a folder open, so the attribute check below rejects it.
    FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return std::nullopt;
    // Pipes and character devices are not disk files.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;

    // The two halves form 100-nanosecond ticks counted from 1601.
    const int64_t ticks = static_cast<int64_t>(
        (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime);
    AssetFileStamp stamp;
    stamp.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // Integer division truncates toward zero, also before 1970: 15 ticks after the Unix epoch give
    // 1 microsecond, and -15 ticks give -1.
    stamp.lastWriteMicroseconds = (ticks - kUnixEpochInFileTimeTicks) / 10;
    return stamp;
}

#else

std::optional<AssetFileStamp> statAssetFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overloads turn a missing or unreadable path into nothing instead of an
    // exception.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    // The file clock's epoch is unspecified; system_clock counts from 1970.
    const auto since1970 = std::chrono::clock_cast<std::chrono::system_clock>(written);
    AssetFileStamp stamp;
    stamp.size = size;
    stamp.lastWriteMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(since1970.time_since_epoch()).count();
    return stamp;
}

#endif

}  // namespace qf
