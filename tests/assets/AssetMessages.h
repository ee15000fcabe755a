#pragma once
#include <string>

namespace qf::test {

// Whether `message` is one that importing a model or loading a texture may show a user: one
// of the fixed sentences, a sentence that names a file or the parser's text after its
// prefix, or a decoder's sentence followed by the file it is about.
bool isAssetMessage(const std::string& message);

// Whether `message` is one of the image decoder's own sentences, before a file is named.
bool isDecoderMessage(const std::string& message);

}  // namespace qf::test
