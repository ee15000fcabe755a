#pragma once
#include <functional>
#include <string>

namespace qf::test {

// Whether `message` is one that importing a model or loading a texture may show a user: one
// of the fixed sentences, a sentence that names a file or the parser's text after its
// prefix, or a decoder's sentence followed by the file it is about.
bool isAssetMessage(const std::string& message);

// Whether `message` is one of the image decoder's own sentences, before a file is named.
bool isDecoderMessage(const std::string& message);

// What came of loading a file, such as a randomly changed one: whether it loaded, and what
// went wrong besides a refusal with a message that `expected` accepts (empty when nothing).
struct LoadOutcome {
    bool loaded = false;
    std::string problem;
};
LoadOutcome tryLoad(const std::function<void()>& load,
                    const std::function<bool(const std::string&)>& expected = isAssetMessage);

}  // namespace qf::test
