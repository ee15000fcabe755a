#pragma once
// The model and texture files of one render call. Thousands of layer contexts may show the
// same file; each file is resolved, checked against the disk and read once a frame, so a
// file changed between frames is seen at the next one.
#include <memory>
#include <string>
#include <unordered_map>

#include "assets/Image.h"
#include "assets/Model.h"

namespace qf {

class FrameAssets {
public:
    // The model a record's "asset" names, through the model cache. Throws std::runtime_error
    // as `importModel` does, or when a relative path has no saved project to stand beside.
    std::shared_ptr<const Model> model(const std::string& asset);
    // The sRGB image a record's "texture" names, through the image cache.
    std::shared_ptr<const Image> texture(const std::string& file);

private:
    std::unordered_map<std::string, std::shared_ptr<const Model>> models_;
    std::unordered_map<std::string, std::shared_ptr<const Image>> textures_;
};

}  // namespace qf
