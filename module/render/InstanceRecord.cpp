/*
 * Packs a part into its GPU instance record, deriving the normal matrix from the inverted
 * transform.
 */
#include "render/InstanceRecord.h"

namespace qf {

InstanceRecord makeInstanceRecord(const ModelPart& part) {
    InstanceRecord record;
    record.world = part.transform;
    const Matrix4 inverse = invertTransform(part.transform);
    for (int r = 0; r < 4; ++r) {
        // Reading inverse[4c+r] into normal[4r+c] transposes it.
        for (int c = 0; c < 4; ++c) record.normal[4 * r + c] = inverse[4 * c + r];
    }
    record.color = part.color;
    record.params = {part.metallic, part.roughness, part.unlit, part.alphaCutoff};
    record.bias = {part.bias[0], part.bias[1], part.bias[2], 0.0f};
    return record;
}

}  // namespace qf
