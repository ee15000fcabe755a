#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace qf {

namespace {

// A texture as this frame uses it; each image is hashed at most once per frame.
struct FrameTexture {
    std::string key;
    Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> view;
    bool translucent = false;
};

SceneBox meshBounds(const Mesh& mesh) {
    SceneBox box;
    for (const Vertex& v : mesh.vertices) box.include({v.position[0], v.position[1], v.position[2]});
    return box;
}

class DrawListBuilder {
public:
    DrawListBuilder(const RenderFrame& frame, FrameRenderer& renderer) : frame_(frame), renderer_(renderer) {}

    DrawList build() {
        const std::vector<ModelPart>& parts = frame_.objects;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i % 128 == 0 && frame_.progress) {
                frame_.progress(static_cast<unsigned>(i), static_cast<unsigned>(parts.size() + 1));
            }
            addPart(parts[i]);
        }
        std::stable_sort(translucent_.begin(), translucent_.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        for (DrawItem& item : translucent_) list_.items.push_back(std::move(item));
        return std::move(list_);
    }

private:
    void addPart(const ModelPart& part) {
        std::optional<InstanceRecord> record = drawableRecord(part);
        if (!record) return;
        const FrameTexture& texture = textureOf(part);
        const bool translucent = part.color[3] < 0.99999f || (part.texture && texture.translucent);
        growSceneBox(part);

        if (translucent) {
            DrawItem item = newItem(part, texture);
            item.instances.push_back(*record);
            item.transparent = 1;
            item.depth = viewDepth(part.transform);
            translucent_.push_back(std::move(item));
        } else {
            const std::string key = part.mesh->key + "/" + texture.key + (part.artwork ? "/artwork" : "/repeat");
            auto [batch, isNew] = batchIndex_.try_emplace(key, list_.items.size());
            if (isNew) list_.items.push_back(newItem(part, texture));
            list_.items[batch->second].instances.push_back(*record);
        }
        ++list_.drawnParts;
    }

    static DrawItem newItem(const ModelPart& part, const FrameTexture& texture) {
        DrawItem item;
        item.mesh = part.mesh;
        item.textureView = texture.view;
        item.artwork = part.artwork;
        return item;
    }

    const FrameTexture& textureOf(const ModelPart& part) {
        if (!part.texture) {
            if (!white_.view) white_ = {"white", renderer_.pipeline().whiteTexture, false};
            return white_;
        }
        auto [found, isNew] = textures_.try_emplace(part.texture.get());
        if (isNew) {
            const TextureEntry& entry = renderer_.getArtworkTexture(*part.texture, found->second.key);
            found->second.view = entry.view;
            found->second.translucent = entry.translucent != 0;
        }
        return found->second;
    }

    void growSceneBox(const ModelPart& part) {
        auto [bounds, isNew] = meshBounds_.try_emplace(part.mesh.get());
        if (isNew) bounds->second = meshBounds(*part.mesh);
        for (int c = 0; c < 8; ++c) list_.sceneBox.include(projectPoint(part.transform, bounds->second.corner(c)));
    }

    // View-space depth of the part's origin.
    float viewDepth(const Matrix4& transform) const {
        const float w = std::fabs(transform[15]) <= 1e-8f ? 1.0f : transform[15];
        const Vec3 origin{transform[12] / w, transform[13] / w, transform[14] / w};
        return projectPoint(frame_.view, origin)[2];
    }

    const RenderFrame& frame_;
    FrameRenderer& renderer_;
    DrawList list_;
    std::map<std::string, size_t> batchIndex_;
    std::vector<DrawItem> translucent_;
    std::map<const Image*, FrameTexture> textures_;
    FrameTexture white_;
    std::map<const Mesh*, SceneBox> meshBounds_;
};

}  // namespace

std::optional<InstanceRecord> drawableRecord(const ModelPart& part) {
    if (!part.mesh || part.mesh->indices.empty() || !(part.color[3] > 0.0f)) return std::nullopt;
    try {
        return makeInstanceRecord(part);
    } catch (const std::runtime_error&) {
        return std::nullopt;  // a singular or non-finite transform: the part is skipped
    }
}

DrawList buildDrawList(const RenderFrame& frame, FrameRenderer& renderer) {
    return DrawListBuilder(frame, renderer).build();
}

}  // namespace qf
