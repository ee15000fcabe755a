#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "assets/GlbLayout.h"
#include "assets/Image.h"
#include "assets/Model.h"
#include "assets/TinyGltf.h"

namespace qf {

// Applies a GLB's materials to the parts of one import: the metallic-roughness factors, the
// unlit flag, the alpha cut-off and the base-colour texture, each image loaded once per
// import; material features that are not drawn become warnings on the model.
class GlbMaterials {
public:
    GlbMaterials(const tinygltf::Model& gltf, const GlbLayout& layout,
                 std::filesystem::path glbPath, std::string assetKey, Model& model);

    void apply(int material, ModelPart& part);

private:
    std::shared_ptr<const Image> baseColorImage(const tinygltf::TextureInfo& reference);
    std::shared_ptr<const Image> loadImage(int image);

    const tinygltf::Model& gltf_;
    const GlbLayout& layout_;
    std::filesystem::path glbPath_;
    std::string assetKey_;
    Model& model_;
    std::map<int, std::shared_ptr<const Image>> images_;
};

}  // namespace qf
