/*
 * Turns an object layer into placed, coloured model parts. appendMeshParts adds either copies of
 * an imported model's parts or one part with a cached primitive mesh. appendObjectLayerParts then
 * fits the new parts to the layer, tints them, and applies the material controls and texture.
 * Parts already in the vector before the call are left as they are.
 */
#include "render/ObjectLayerParts.h"

#include <algorithm>
#include <stdexcept>

#include "render/PrimitiveMeshes.h"

namespace qf {

namespace {

constexpr std::array<float, 4> defaultObjectColor{0.08f, 0.68f, 0.9f, 1.0f};

void appendMeshParts(const ObjectData& record, const std::string& mesh, FrameAssets& assets,
                     std::vector<ModelPart>& parts) {
    if (mesh == "model") {
        const std::string& asset = recordValue(record, "asset");
        // An empty asset field throws before any part is appended.
        if (asset.empty()) throw std::runtime_error("This object has no model file. Relink it in Kivo Drift.");
        const std::shared_ptr<const Model> model = assets.model(asset);
        parts.insert(parts.end(), model->parts.begin(), model->parts.end());
        return;
    }
    ModelPart& part = parts.emplace_back();
    // Uses 24 segments and 12 rings; a shape name that primitiveMesh doesn't know throws from
    // there.
    part.mesh = primitiveMesh(mesh, 24, 12);
}

// Unit shape space to the layer's space: scaled to the layer, centred on its centre.
Matrix4 objectMatrix(const std::string& mesh, double width, double height) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    Matrix4 m;
    m[0] = w;
    m[5] = h;
    // A plane keeps z at 1; other shapes get depth equal to width. E.g. width 200 and height 100
    // map the cube's -0.5..0.5 to x 0..200, y 0..100 and z -100..100.
    m[10] = mesh == "plane" ? 1.0f : w;
    m[12] = w * 0.5f;
    m[13] = h * 0.5f;
    return m;
}

}  // namespace

std::array<float, 4> objectColor(const ControlMap& controls) {
    if (const auto tint = controls.find("QF Tint"); tint != controls.end()) return tint->second.v;
    if (const auto base = controls.find("QF Base Color"); base != controls.end()) return base->second.v;
    return defaultObjectColor;
}

void applyObjectMaterial(const ControlMap& controls, ModelPart& part) {
    if (const auto metallic = controls.find("QF Metallic"); metallic != controls.end() && metallic->second.v[0] >= 0) {
        part.metallic = std::min(metallic->second.v[0] / 100.0f, 1.0f);
    }
    if (const auto roughness = controls.find("QF Roughness");
        roughness != controls.end() && roughness->second.v[0] >= 0) {
        // Roughness percent is clamped to 0.045..1, so 2 gives 0.045 rather than 0.02. Metallic is
        // only capped, so 150 gives 1. Negative values leave the part's own value.
        part.roughness = std::clamp(roughness->second.v[0] / 100.0f, 0.045f, 1.0f);
    }
}

void appendObjectLayerParts(const ObjectLayer& object, FrameAssets& assets, std::vector<ModelPart>& parts) {
    std::string mesh = recordValue(object.record, "mesh");
    if (mesh.empty()) mesh = "cube";
    // Index of the first new part, so the loop below touches only what this call appended.
    const size_t first = parts.size();
    appendMeshParts(object.record, mesh, assets, parts);
    const std::array<float, 4> color = objectColor(object.controls);
    const std::string& textureFile = recordValue(object.record, "texture");
    const std::shared_ptr<const Image> texture =
        textureFile.empty() ? nullptr : assets.texture(textureFile);
    const Matrix4 placement = objectMatrix(mesh, object.width, object.height) * object.toWorld;
    const auto opacity = static_cast<float>(object.opacity);
    for (size_t i = first; i < parts.size(); ++i) {
        ModelPart& part = parts[i];
        // The part's own transform applies first, then the layer fit and toWorld held in
        // placement.
        part.transform = part.transform * placement;
        for (int c = 0; c < 3; ++c) part.color[c] *= color[c];
        // Alpha takes both the colour's alpha and the layer opacity, e.g. alpha 0.8 at opacity 0.5
        // multiplies it by 0.4.
        part.color[3] *= color[3] * opacity;
        applyObjectMaterial(object.controls, part);
        // A texture replaces the part's own only when the record names a file.
        if (texture) part.texture = texture;
    }
}

}  // namespace qf
