/*
 * Picks the layout from the screen's height divided by its width on each update, so a rotated
 * screen changes layout without further calls.
 */
#include "consent/resolutionCheck.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace VorlaneGDPR {
namespace {

void show(const vx::Ref<vx::SceneObject>& object, bool visible) {
    if (object) object->setActive(visible);
}

}  // namespace

void resolutionCheck::update() {
    const vx::Platform& platform = world().platform();
    const float r = static_cast<float>(platform.screenHeight) / static_cast<float>(platform.screenWidth);
    if (r >= 1.5f) {
        show(Portrait, true);
        show(Landscape, false);
        show(Cube, false);
        return;
    }
    show(Portrait, false);
    // 1920 by 1080 gives 0.5625 and shows Landscape; a square screen gives 1 and shows Cube.
    show(Landscape, r <= 0.67f);
    show(Cube, r > 0.67f);
}

}  // namespace VorlaneGDPR
