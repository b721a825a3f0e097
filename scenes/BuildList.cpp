#include "scenes/BuildList.h"

#include "scenes/DemoScene.h"
#include "scenes/GalleryScene.h"
#include "scenes/GameSceneLoad.h"

namespace vx::scenes {

BuildList makeBuildList(const SceneOptions& options) {
    // The game opens first until the start-up chain's own start scene takes index 0.
    return {{"game", [options](World& world) { return loadGameScene(world, options.autopilot); }},
            {"demo", buildDemoScene},
            {"gallery", buildGalleryScene}};
}

}  // namespace vx::scenes
