#include "scenes/BuildList.h"

#include "scenes/DemoScene.h"
#include "scenes/GalleryScene.h"
#include "scenes/GameScene.h"
#include "scenes/PrePostAdScene.h"

namespace vx::scenes {

BuildList makeBuildList(const SceneOptions& options) {
    return {{"PrePostAd", [options](World& world) { buildPrePostAdScene(world, options); }},
            {"game", [options](World& world) { buildGameScene(world, options.autopilot, options.debugOverlay); }},
            {"demo", buildDemoScene},
            {"gallery", buildGalleryScene}};
}

}  // namespace vx::scenes
