/*
 * Copies a file into a collection unless the target already exists, then verifies it with the
 * caller's CopyVerifier and removes a copy that differs.
 */
#include "assets/CollectedFileCopy.h"

#include <stdexcept>

#include "assets/PathText.h"

namespace qf {

namespace fs = std::filesystem;

void copyCollectedFile(const fs::path& source, const fs::path& target, CopyVerifier& verifier) {
    const fs::file_type type = fs::status(target).type();
    // An existing target is not overwritten but is still verified, so a copy left by an earlier
    // run is checked against the source.
    if (type == fs::file_type::not_found || type == fs::file_type::none) {
        std::error_code error;
        fs::copy_file(source, target, error);
        if (error) {
            throw std::runtime_error("Cannot copy " + utf8Text(source) + ": " + error.message());
        }
    }
    const auto difference = verifier.difference(source, target);
    if (!difference) return;
    std::string message = "Collected asset byte verification failed for " + utf8Text(source) +
                          ": " + *difference;
    std::error_code error;
    fs::remove(target, error);
    // A failed removal is appended to the message rather than thrown, so the verification failure
    // still reaches the caller.
    if (error) message += "; the copy cannot be removed: " + error.message();
    throw std::runtime_error(message);
}

}  // namespace qf
