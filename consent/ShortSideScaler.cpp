/*
 * Sets up the CanvasScaler on its own object from the current screen size, and does nothing
 * without one.
 */
#include "consent/ShortSideScaler.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasScaler.h"

namespace VorlaneConsent {

void ShortSideScaler::apply() {
    auto* scaler = object().getComponent<vx::CanvasScaler>();
    if (!scaler) return;
    const vx::Platform& platform = world().platform();
    scaler->scaleMode = vx::UiScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {units, units};
    // 0 matches the width and 1 the height: 1080 by 1920 gives 0, 1920 by 1080 gives 1.
    scaler->matchWidthOrHeight = platform.screenWidth <= platform.screenHeight ? 0.0f : 1.0f;
}

}  // namespace VorlaneConsent
