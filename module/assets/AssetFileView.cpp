#include "assets/AssetFileView.h"

#include "assets/AssetBytes.h"

#ifdef _WIN32
#include "assets/FileHandle.h"
#endif

namespace qf {

#ifdef _WIN32

namespace {

HANDLE openWithoutWriteSharing(const std::filesystem::path& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A read-only section of the whole file, when the open file still has the size it was
// looked at with; otherwise it changed since, and the reader checks it again.
HANDLE sectionOf(const FileHandle& file, uint64_t size) {
    LARGE_INTEGER actual{};
    if (!file.valid() || !GetFileSizeEx(file.get(), &actual) ||
        static_cast<uint64_t>(actual.QuadPart) != size) {
        return nullptr;
    }
    return CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr);
}

const void* viewOf(const FileHandle& section, uint64_t size) {
    if (!section.valid()) return nullptr;
    return MapViewOfFile(section.get(), FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size));
}

// A mapped file that goes away under its view (a network that drops, a stick pulled out)
// faults on the next read instead of failing it, so only fixed disks are mapped.
bool onFixedDisk(const std::filesystem::path& path) {
    wchar_t volume[MAX_PATH + 1];
    return GetVolumePathNameW(path.c_str(), volume, MAX_PATH + 1) &&
           GetDriveTypeW(volume) == DRIVE_FIXED;
}

}  // namespace

// The file stays open without write sharing for as long as it is mapped, so its bytes cannot
// change under the readers. `view` is null when any step failed.
struct AssetFileView::Mapping {
    FileHandle file;
    FileHandle section;
    const void* view;

    Mapping(const std::filesystem::path& path, uint64_t size)
        : file(openWithoutWriteSharing(path)), section(sectionOf(file, size)),
          view(viewOf(section, size)) {}
    ~Mapping() {
        if (view) UnmapViewOfFile(view);
    }
};

namespace {

std::unique_ptr<AssetFileView::Mapping> mapFile(const std::filesystem::path& path, uint64_t size) {
    if (!onFixedDisk(path)) return nullptr;
    auto mapping = std::make_unique<AssetFileView::Mapping>(path, size);
    return mapping->view ? std::move(mapping) : nullptr;
}

}  // namespace

#else

struct AssetFileView::Mapping {};

namespace {

std::unique_ptr<AssetFileView::Mapping> mapFile(const std::filesystem::path&, uint64_t) {
    return nullptr;
}

}  // namespace

#endif

AssetFileView::AssetFileView(const std::filesystem::path& path) {
    const uint64_t size = readableAssetSize(path);
    if (size == 0) return;
    mapping_ = mapFile(path, size);
    if (mapping_) {
        bytes_ = {static_cast<const uint8_t*>(mapping_->view), static_cast<size_t>(size)};
    } else {
        copy_ = readAssetBytes(path);
        bytes_ = copy_;
    }
}

AssetFileView::~AssetFileView() = default;

}  // namespace qf
