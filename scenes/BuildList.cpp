/*
 * Pairs each scene name with the function that builds it; the order of the entries sets the build
 * indices.
 */
#include "scenes/BuildList.h"

#include "engine/core/World.h"
#include "scenes/AppListScene.h"
#include "scenes/DemoScene.h"
#include "scenes/GalleryScene.h"
#include "scenes/GameSceneLoad.h"
#include "scenes/PrePostAdScene.h"

namespace vx::scenes {

// The lambdas run after this returns, so they copy options. "applist" looks up "game" by name when
// opened, so reordering keeps its way home.
BuildList makeBuildList(const SceneOptions& options) {
    return {{"PrePostAd", [options](World& world) { buildPrePostAdScene(world, options); }},
            {"game", [options](World& world) { return loadGameScene(world, options.autopilot, options.debugOverlay); },
             gameSceneFirstPictures()},
            {"demo", buildDemoScene},
            {"gallery", buildGalleryScene},
            {"applist", [](World& world) { buildAppListScene(world, world.buildIndexOf("game")); }}};
}

}  // namespace vx::scenes
