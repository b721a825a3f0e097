/*
 * Decides whether the screen counts as landscape or portrait from the reported orientation, and
 * falls back on comparing width with height where that orientation names no side.
 */
#include "house/ScreenShape.h"

namespace vx::house {
namespace {

// The two values that leave the choice to the screen's measurements.
bool byShape(ScreenOrientation o) { return o == ScreenOrientation::AutoRotation || o == ScreenOrientation::Unknown; }

}  // namespace

bool landscapeState(const Platform& platform) {
    const ScreenOrientation o = platform.orientation;
    if (o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight) return true;
    return byShape(o) && platform.screenWidth > platform.screenHeight;
}

bool portraitState(const Platform& platform) {
    const ScreenOrientation o = platform.orientation;
    if (o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown) return true;
    return byShape(o) && platform.screenWidth < platform.screenHeight;
}

ScreenOrientation seenOrientation(const Platform& platform) {
    if (!byShape(platform.orientation)) return platform.orientation;
    // A square screen, say 800 by 800, comes out as Portrait here although portraitState() denies
    // it.
    return platform.screenWidth > platform.screenHeight ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

}  // namespace vx::house
