#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace qf {

// A whole asset file, read-only, checked and refused as `readAssetBytes` checks and refuses
// it. A file on a local fixed disk is mapped rather than copied: its bytes are the page
// cache's and no program may write the file while the view holds it. A file that cannot be
// mapped so (on a network or removable drive, or open for writing elsewhere) is read.
class AssetFileView {
public:
    explicit AssetFileView(const std::filesystem::path& path);
    ~AssetFileView();
    AssetFileView(const AssetFileView&) = delete;
    AssetFileView& operator=(const AssetFileView&) = delete;

    std::span<const uint8_t> bytes() const { return bytes_; }
    bool mapped() const { return mapping_ != nullptr; }

    struct Mapping;

private:
    std::unique_ptr<Mapping> mapping_;
    std::vector<uint8_t> copy_;
    std::span<const uint8_t> bytes_;
};

}  // namespace qf
