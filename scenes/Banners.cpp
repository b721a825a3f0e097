/*
 * Collects the banner settings in one setup and passes it to addBannerObjects(); the controller
 * that a scene needs for its placement is added by a separate call.
 */
#include "scenes/Banners.h"

#include <string>

#include "ads/banner/BannerObjects.h"
#include "ads/banner/VorlaneBannerController.h"
#include "engine/core/World.h"
#include "scenes/GameScene.h"
#include "shell/DebugStreamer.h"

namespace vx::scenes {

void addBanners(World& world, bool debugOverlay) {
    BannerObjectsSetup setup;
    // Levels are listed by build index, and 0 is the start scene.
    setup.dontShowBannerOnLevel = {0};
    setup.housePictures = {generatedPicture(world, "ui/house_banner")};
    setup.houseLinks = {"com.vorlane.skyrun"};
    setup.debug = debugOverlay;
    addBannerObjects(world, setup);
    // The same flag that turns on setup.debug creates the overlay.
    if (debugOverlay) {
        auto& overlay = world.createObject("Debug Overlay").addComponent<DebugStreamer>();
        overlay.anchorAt = 0;
        overlay.numberOfLines = 8;
    }
}

void addBannerPlacement(World& world) {
    world.createObject("Banner Placement").addComponent<VorlaneBannerController>();
}

}  // namespace vx::scenes
