/*
 * Turns glTF materials into a part's colour, metal, roughness, unlit flag and alpha cutoff, plus
 * its base-colour image. Images come from the loaded buffers or from files next to the GLB, and
 * each image index is decoded once per instance. Features the renderer ignores add warnings to the
 * model instead of failing.
 */
#include "assets/GlbMaterials.h"

#include <algorithm>
#include <stdexcept>

#include "assets/ImageCache.h"
#include "assets/ImageDecoder.h"
#include "assets/ModelReference.h"

namespace qf {

namespace {

bool hasExtension(const tinygltf::ExtensionMap& extensions, const char* name) {
    return extensions.count(name) != 0;
}

bool drawsOnlySomeTextures(const tinygltf::Material& material) {
    return material.pbrMetallicRoughness.metallicRoughnessTexture.index >= 0 ||
           material.normalTexture.index >= 0 || material.occlusionTexture.index >= 0 ||
           material.emissiveTexture.index >= 0;
}

bool hasExtendedLobes(const tinygltf::Material& material) {
    for (const char* name :
         {"KHR_materials_pbrSpecularGlossiness", "KHR_materials_clearcoat",
          "KHR_materials_transmission", "KHR_materials_volume", "KHR_materials_sheen",
          "KHR_materials_anisotropy", "KHR_materials_dispersion"}) {
        if (hasExtension(material.extensions, name)) return true;
    }
    return false;
}

}  // namespace

GlbMaterials::GlbMaterials(const tinygltf::Model& gltf, const GlbLayout& layout,
                           std::filesystem::path glbPath, std::string assetKey, Model& model)
    : gltf_(gltf),
      layout_(layout),
      glbPath_(std::move(glbPath)),
      assetKey_(std::move(assetKey)),
      model_(model) {}

// Each call appends its warnings again, so repeated calls for the same material add repeated
// warnings.
void GlbMaterials::apply(int index, ModelPart& part) {
    const tinygltf::Material& material = gltf_.materials.at(index);
    const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
    // A factor shorter than four entries leaves the remaining channels as they were.
    for (size_t c = 0; c < 4 && c < pbr.baseColorFactor.size(); ++c) {
        part.color[c] = static_cast<float>(pbr.baseColorFactor[c]);
    }
    part.metallic = static_cast<float>(pbr.metallicFactor);
    // Roughness is floored at 0.045, so a factor of 0 becomes 0.045.
    part.roughness = std::max(static_cast<float>(pbr.roughnessFactor), 0.045f);
    part.unlit = hasExtension(material.extensions, "KHR_materials_unlit") ? 1.0f : 0.0f;
    // Outside MASK mode the cutoff is 0, whatever the file declares.
    part.alphaCutoff = material.alphaMode == "MASK" ? static_cast<float>(material.alphaCutoff) : 0.0f;
    if (pbr.baseColorTexture.index >= 0) part.texture = baseColorImage(pbr.baseColorTexture);

    if (drawsOnlySomeTextures(material)) {
        model_.warnings.push_back(
            "Only base-color texture is currently rendered; scalar metallic/roughness factors "
            "are retained");
    }
    if (hasExtendedLobes(material)) {
        model_.warnings.push_back(
            "Extended GLB material lobes are outside the metallic/roughness material model");
    }
}

std::shared_ptr<const Image> GlbMaterials::baseColorImage(const tinygltf::TextureInfo& reference) {
    if (reference.texCoord != 0 || hasExtension(reference.extensions, "KHR_texture_transform")) {
        throw std::runtime_error("GLB textures must use untransformed TEXCOORD_0");
    }
    const tinygltf::Texture& texture = gltf_.textures.at(reference.index);
    // A texture is refused when one of these extensions names a source, even if a plain `source`
    // is also present.
    for (const char* name : {"KHR_texture_basisu", "EXT_texture_webp"}) {
        const auto found = texture.extensions.find(name);
        if (found != texture.extensions.end() && found->second.Has("source")) {
            throw std::runtime_error("Use PNG or JPEG textures in GLB");
        }
    }
    // A texture without a source gives no image and is not cached.
    if (texture.source < 0) return nullptr;
    // The cache is keyed by image index, so two textures that share an image get the same decoded
    // object.
    if (const auto known = images_.find(texture.source); known != images_.end()) {
        return known->second;
    }
    auto image = loadImage(texture.source);
    images_[texture.source] = image;
    return image;
}

std::shared_ptr<const Image> GlbMaterials::loadImage(int index) {
    const GlbLayout::Image& image = layout_.images.at(index);
    if (image.bufferView >= 0) {
        const tinygltf::BufferView& view = gltf_.bufferViews.at(image.bufferView);
        const std::vector<unsigned char>& data = gltf_.buffers.at(view.buffer).data;
        // Checking the offset first keeps `size - offset` from wrapping. For example, with 100
        // bytes, offset 90 and length 20, 20 > 10 is refused.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
            throw std::runtime_error("GLB image buffer is missing");
        }
        const std::vector<uint8_t> bytes(data.begin() + view.byteOffset,
                                         data.begin() + view.byteOffset + view.byteLength);
        try {
            return decodeImage(bytes, assetKey_ + ":image:" + std::to_string(index), true);
        } catch (const std::runtime_error& error) {
            // Decoder errors are rewrapped to name the GLB and the image index.
            throw std::runtime_error(textureErrorMessage(
                error.what(), glbPath_.string() + " (image " + std::to_string(index) + ")"));
        }
    }
    if (image.uri.empty()) throw std::runtime_error("GLB texture has no image data");
    // An image named by URI is resolved against the GLB's folder, recorded as a dependency, and
    // loaded through the shared image cache instead of being decoded here.
    const auto path = resolveModelReference(glbPath_.parent_path(), image.uri);
    model_.dependencies.push_back(path);
    return loadImageCached(path, true);
}

}  // namespace qf
