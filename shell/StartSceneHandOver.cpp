/*
 * Finds the start scene's conductor by object name and carries out its hand-over. myloadLevel()
 * turns on the indicator, then takes one of two roads: the optimiser, or a background load
 * recorded in SceneLoadReport.
 */
#include "shell/StartSceneHandOver.h"

#include "engine/core/World.h"
#include "shell/GlobalVariables.h"
#include "shell/OptimizeScreen.h"
#include "shell/SceneLoadReport.h"
#include "shell/loadingActivityIndicator.h"

namespace vx {

StartSceneHandOver* StartSceneHandOver::find(World& world) {
    SceneObject* object = world.find(kObjectName);
    return object ? object->getComponent<StartSceneHandOver>() : nullptr;
}

void StartSceneHandOver::myloadLevel() {
    if (loadingActivityIndicator* indicator = loadingActivityIndicator::find(world())) indicator->setEnabled(true);
    GlobalVariables* global = GlobalVariables::find(world());
    // Without the optimiser's object the hand-over takes the plain road rather than none.
    OptimizeScreen* optimizer = useOptimizer ? OptimizeScreen::find(world()) : nullptr;
    if (optimizer) {
        // Set before the optimiser is called, and only when the slow verdict is already in.
        if (global && global->optimizeAppSlow) StopShowingPread = true;
        if (debugOn) world().log().log("Pread --- myloadLevel going through optimizer");
        optimizer->LoadLevelAndOptimize(nextLevel);
        return;
    }
    if (global) global->optimizeAppSlow = false;
    if (debugOn) world().log().log("Pread --- myloadLevel going NOT through optimizer");
    // While a scene load is already running, the request starts no second one.
    if (!world().isLoadingScene()) SceneLoadReport::of(world()).loadAsync(nextLevel);
}

}  // namespace vx
