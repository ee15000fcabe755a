// The Composite suite: one image buffer composited onto another.
#include <algorithm>

#include "hostapi/composite_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/images/Pixels.h"
#include "simulator/suites/Answer.h"

namespace sim {

namespace {

// The live world (or texture) whose pixels an effect world describes.
std::shared_ptr<WorldPixels> pixelsOf(const PF_EffectWorld* effectWorld, Answer& answer) {
    // A null effect world is refused as a bad argument before the handle table is searched, and
    // the caller gets a null pointer back.
    if (effectWorld == nullptr) {
        answer.refuse(kHostErrorBadArgument, "a null effect world");
        return nullptr;
    }
    // A live world matches only when its base pointer, width and height all equal the effect
    // world's data, width and height, so a pointer alone does not identify it.
    auto matches = [&](WorldPixels& world) {
        return world.base() == effectWorld->data && world.width == effectWorld->width &&
               world.height == effectWorld->height;
    };
    HandleTable& handles = currentHost().handles;
    auto pixels = handles.findLive<WorldPixels>(HandleKind::World, matches);
    // Textures are searched only when no live world matched, so a world wins over a texture that
    // describes the same pixels.
    if (!pixels) pixels = handles.findLive<WorldPixels>(HandleKind::Texture, matches);
    // When neither kind matches, the refusal is recorded in the caller's Answer and the returned
    // pointer stays null.
    if (!pixels) answer.refuse(kHostErrorBadHandle, "an effect world of no live world");
    return pixels;
}

// Copies a rectangle of source pixels onto the destination with its top-left corner at destX,
// destY, blending in front with the mode's opacity. The unnamed quality, field and blending-table
// parameters are not read.
A_Err transferRect(PF_Quality, PF_ModeFlags modeFlags, PF_Field, const A_Rect* sourceRect,
                   const PF_EffectWorld* source, const PF_CompositeMode* mode, PF_BlendingTables,
                   const PF_MaskWorld* mask, A_long destX, A_long destY, PF_EffectWorld* destination) {
    Answer answer;
    answer.out(sourceRect);
    answer.out(mode);
    auto from = pixelsOf(source, answer);
    auto to = pixelsOf(destination, answer);
    // Every lookup and output check runs before this single test, so mode, from and to are not
    // dereferenced below once any of them failed.
    if (answer.failed()) return answer.error();
    if (mode->xfer != PF_Xfer_IN_FRONT) return answer.refuse(kHostErrorBadArgument, "a transfer mode it lacks");
    if (mask != nullptr) return answer.refuse(kHostErrorBadArgument, "a mask it lacks");
    // Opacity arrives in 0..255 and is scaled to 0..1; for example 128 becomes about 0.502.
    const float opacity = mode->opacity / 255.0f;
    // The source rectangle is clamped to the source image. For example, left -5 becomes 0, and
    // right 120 on a 100-wide image becomes 100.
    const int left = std::max(0, sourceRect->left), top = std::max(0, sourceRect->top);
    const int right = std::min(from->width, sourceRect->right);
    const int bottom = std::min(from->height, sourceRect->bottom);
    for (int y = top; y < bottom; ++y) {
        // Destination row = source row minus the rectangle's top plus destY; with top 10, y 12 and
        // destY 3, ty is 5. Rows that fall outside the destination are skipped one at a time
        // rather than clipped in advance.
        const int ty = y - sourceRect->top + destY;
        if (ty < 0 || ty >= to->height) continue;
        for (int x = left; x < right; ++x) {
            const int tx = x - sourceRect->left + destX;
            if (tx < 0 || tx >= to->width) continue;
            Color front = from->get(x, y);
            // Premultiplied pixels are turned back into straight colour by dividing by alpha, and
            // zero alpha is skipped to avoid dividing by zero. The flag is compared for equality,
            // not tested as a bit.
            if (modeFlags == PF_MF_Alpha_PREMUL && front.alpha > 0) {
                front = {front.red / front.alpha, front.green / front.alpha, front.blue / front.alpha,
                         front.alpha};
            }
            // Opacity scales only alpha, after un-premultiplying, so the colour channels stay
            // straight for the over blend.
            front.alpha *= opacity;
            to->set(tx, ty, over(front, to->get(tx, ty)));
        }
    }
    return A_Err_NONE;
}

// Each entry is wrapped by anyThread under its host API name.
const AEGP_CompositeSuite4 table{
    anyThread<"AEGP_TransferRect", transferRect>,
};

}  // namespace

// The table has static storage, so the pointer handed to the suite list stays valid for the whole
// program.
void installCompositeSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
