#pragma once
#include <filesystem>
#include <vector>

namespace qf {

// Proves a copy byte for byte against its source. Its two 64 KiB blocks are reserved once
// and reused for every file, so verifying allocates nothing per file or per block.
class CopyVerifier {
public:
    CopyVerifier();

    // True when both files report the same size, both open, and every block read from one
    // equals the block read from the other up to the end of both.
    bool sameBytes(const std::filesystem::path& source, const std::filesystem::path& copy);

private:
    std::vector<char> sourceBlock_;
    std::vector<char> copyBlock_;
};

}  // namespace qf
