/*
 * Recomputes the plates' places on every late update, so a changed screen size or canvas scale
 * takes effect by itself.
 */
#include "game/HudPlateRow.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vx {

void HudPlateRow::lateUpdate() {
    const Canvas* canvas = object().getComponentInParent<Canvas>();
    if (!canvas || plates.empty()) return;
    const int sw = world().platform().screenWidth, sh = world().platform().screenHeight;
    const float units = static_cast<float>(sw) / canvas->scaleFactor(sw, sh);
    const float n = static_cast<float>(plates.size());
    // Three plates with margin 24 on 1080 units get (1080 - 96) / 3 = 328 each and gaps of 24; on
    // 2000 units the cap of 520 leaves gaps of 196.
    const float width = std::max(0.0f, std::min(maxWidth, (units - (n + 1) * margin) / n));
    const float gap = n > 1 ? (units - 2 * margin - n * width) / (n - 1) : 0;
    float x = n > 1 ? margin : (units - width) / 2;
    for (const Ref<RectTransform>& plate : plates) {
        if (RectTransform* rt = plate.get()) {
            rt->anchoredPosition.x = x;
            rt->sizeDelta.x = width;
        }
        // Advances for a missing plate too, so its slot stays empty and the others keep their
        // places.
        x += width + gap;
    }
}

}  // namespace vx
