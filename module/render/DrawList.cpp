#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qf {

namespace {

// A texture as this frame uses it, looked up once per image.
struct FrameTexture {
    uint32_t id = 0;  // one per content key in the frame; 0 is the white texture
    std::string key;  // content key; none for the white texture
    Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> view;
    bool translucent = false;
};

// A mesh as this frame uses it, looked up once per mesh object.
struct FrameMesh {
    uint32_t id = 0;  // one per mesh key in the frame
    SceneBox bounds;  // of its vertices, in its own space
};

// Hands out one small number per distinct text, so that batches are told apart by numbers.
// The texts must outlive it.
class TextIds {
public:
    uint32_t idOf(std::string_view text) {
        return ids_.try_emplace(text, static_cast<uint32_t>(ids_.size() + 1)).first->second;
    }

private:
    std::unordered_map<std::string_view, uint32_t> ids_;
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
        records_.reserve(parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i % 128 == 0 && frame_.progress) {
                frame_.progress(static_cast<unsigned>(i), static_cast<unsigned>(parts.size() + 1));
            }
            addPart(parts[i]);
        }
        layOutOpaqueRecords();
        appendTranslucentItems();
        return std::move(list_);
    }

private:
    void addPart(const ModelPart& part) {
        std::optional<InstanceRecord> record = drawableRecord(part);
        if (!record) return;
        const FrameTexture& texture = textureOf(part);
        const bool translucent = part.color[3] < 0.99999f || (part.texture && texture.translucent);
        const FrameMesh& mesh = meshOf(part);
        for (int c = 0; c < 8; ++c) list_.sceneBox.include(projectPoint(part.transform, mesh.bounds.corner(c)));

        const auto recordIndex = static_cast<uint32_t>(records_.size());
        records_.push_back(*record);
        if (translucent) {
            translucent_.push_back({recordIndex, &part, &texture, viewDepth(part.transform)});
        } else {
            // Mesh key, texture content and sampler, as numbers.
            const uint64_t key = uint64_t{mesh.id} << 32 | uint64_t{texture.id} << 1 | (part.artwork ? 1 : 0);
            auto [batch, isNew] = batchIndex_.try_emplace(key, static_cast<uint32_t>(list_.items.size()));
            if (isNew) list_.items.push_back(newItem(part, texture));
            ++list_.items[batch->second].instanceCount;
            opaque_.push_back({batch->second, recordIndex});
        }
        ++list_.drawnParts;
    }

    // The opaque batches' records, batch after batch, each batch's in the order of its parts.
    void layOutOpaqueRecords() {
        list_.records.resize(records_.size());
        std::vector<uint32_t> next(list_.items.size());
        uint32_t first = 0;
        for (size_t i = 0; i < list_.items.size(); ++i) {
            list_.items[i].firstInstance = next[i] = first;
            first += list_.items[i].instanceCount;
        }
        for (const OpaqueRecord& opaque : opaque_) list_.records[next[opaque.batch]++] = records_[opaque.record];
    }

    // After the opaque records, farthest first, equal depths in the order of the parts; each
    // its own item, made once its place is known.
    void appendTranslucentItems() {
        struct Place {
            float depth;
            uint32_t part;
        };
        std::vector<Place> order(translucent_.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = {translucent_[i].depth, i};
        std::stable_sort(order.begin(), order.end(), [](const Place& a, const Place& b) { return a.depth > b.depth; });
        list_.items.reserve(list_.items.size() + order.size());
        auto instance = static_cast<uint32_t>(opaque_.size());
        for (const Place& place : order) {
            const TranslucentPart& part = translucent_[place.part];
            list_.records[instance] = records_[part.record];
            DrawItem& item = list_.items.emplace_back(newItem(*part.part, *part.texture));
            item.firstInstance = instance++;
            item.instanceCount = 1;
            item.transparent = 1;
            item.depth = part.depth;
        }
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
            if (!white_.view) white_.view = renderer_.pipeline().whiteTexture;
            return white_;
        }
        auto [found, isNew] = textures_.try_emplace(part.texture.get());
        if (isNew) {
            FrameTexture& texture = found->second;
            const TextureEntry& entry = renderer_.getArtworkTexture(*part.texture, texture.key);
            texture.id = textureIds_.idOf(texture.key);
            texture.view = entry.view;
            texture.translucent = entry.translucent != 0;
        }
        return found->second;
    }

    const FrameMesh& meshOf(const ModelPart& part) {
        auto [found, isNew] = meshes_.try_emplace(part.mesh.get());
        if (isNew) {
            found->second.id = meshIds_.idOf(part.mesh->key);
            found->second.bounds = meshBounds(*part.mesh);
        }
        return found->second;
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
    std::unordered_map<uint64_t, uint32_t> batchIndex_;  // opaque batch key to its item
    // Every drawn part's record in the order of the parts, until the list's order is known.
    std::vector<InstanceRecord> records_;
    struct OpaqueRecord {
        uint32_t batch = 0;   // its item
        uint32_t record = 0;  // in `records_`
    };
    std::vector<OpaqueRecord> opaque_;
    struct TranslucentPart {
        uint32_t record = 0;  // in `records_`
        const ModelPart* part = nullptr;
        const FrameTexture* texture = nullptr;  // a node of `textures_`, or `white_`
        float depth = 0.0f;
    };
    std::vector<TranslucentPart> translucent_;
    std::unordered_map<const Image*, FrameTexture> textures_;  // nodes stay put: TextIds views their keys
    TextIds textureIds_;
    FrameTexture white_;
    std::unordered_map<const Mesh*, FrameMesh> meshes_;
    TextIds meshIds_;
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
