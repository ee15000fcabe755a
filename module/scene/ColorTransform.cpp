/*
 * Per channel, mul becomes mul(1 - k) and add becomes add(1 - k) + colour·k; k = 1 leaves only the
 * colour.
 */
#include "scene/ColorTransform.h"

namespace qf {

void applyTint(ColorTransform& transform, const std::array<float, 3>& color, float k) {
    for (int channel = 0; channel < 3; ++channel) {
        transform.mul[channel] *= 1 - k;
        transform.add[channel] = transform.add[channel] * (1 - k) + color[channel] * k;
    }
}

}  // namespace qf
