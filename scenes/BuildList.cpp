#include "scenes/BuildList.h"

#include "scenes/DemoScene.h"
#include "scenes/GalleryScene.h"
#include "scenes/GameScene.h"

namespace vx::scenes {

BuildList makeBuildList(const SceneOptions& options) {
    return {{"demo", buildDemoScene},
            {"game", [options](World& world) { buildGameScene(world, options.autopilot); }},
            {"gallery", buildGalleryScene}};
}

}  // namespace vx::scenes
