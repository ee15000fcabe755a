#include "assets/CopyVerifier.h"

#include <cstring>
#include <fstream>

namespace qf {

namespace {
constexpr size_t kBlockSize = 65536;
}

CopyVerifier::CopyVerifier() : sourceBlock_(kBlockSize), copyBlock_(kBlockSize) {}

bool CopyVerifier::sameBytes(const std::filesystem::path& source,
                             const std::filesystem::path& copy) {
    std::error_code sourceError;
    std::error_code copyError;
    const auto sourceSize = std::filesystem::file_size(source, sourceError);
    const auto copySize = std::filesystem::file_size(copy, copyError);
    if (sourceError || copyError || sourceSize != copySize) return false;

    std::ifstream sourceStream(source, std::ios::binary);
    std::ifstream copyStream(copy, std::ios::binary);
    if (!sourceStream.is_open() || !copyStream.is_open()) return false;

    while (sourceStream.good()) {
        sourceStream.read(sourceBlock_.data(), kBlockSize);
        copyStream.read(copyBlock_.data(), kBlockSize);
        const std::streamsize count = sourceStream.gcount();
        if (count != copyStream.gcount()) return false;
        if (std::memcmp(sourceBlock_.data(), copyBlock_.data(), static_cast<size_t>(count)) != 0) {
            return false;
        }
    }
    return sourceStream.eof() && copyStream.eof();
}

}  // namespace qf
