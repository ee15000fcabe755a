#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qf {

// Proves a copy byte for byte against its source. Its two 64 KiB blocks are reserved once
// and reused for every file, so verifying allocates nothing per file or per block.
class CopyVerifier {
public:
    CopyVerifier();

    // What differs between the copy and its original, told for the user ("the copy holds 10
    // bytes, the original 20", "the copy and the original first differ at offset 70000");
    // nothing when both report the same size, both open, and every block read from one
    // equals the block read from the other up to the end of both.
    std::optional<std::string> difference(const std::filesystem::path& source,
                                          const std::filesystem::path& copy);

private:
    std::vector<char> sourceBlock_;
    std::vector<char> copyBlock_;
};

}  // namespace qf
