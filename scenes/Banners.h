#pragma once
// The framework's banners as every scene of the build list sets them up: the kept
// "VorlaneAdsManager" with its providers (no banner in the start scene), and with the debug
// overlay switched on, the overlay and the banner components' trace lines on it.
namespace vx {
class World;
}

namespace vx::scenes {

void addBanners(World& world, bool debugOverlay);
// A scene whose menus show the banner at the bottom.
void addBannerPlacement(World& world);

}  // namespace vx::scenes
