/*
 * Prepares the identity and the global object in awake, adds the package version in start, then
 * polls in update until it quits or hands over, once.
 */
#include "shell/HandOverOnMeasurement.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "shell/GlobalVariables.h"
#include "shell/OptimizeScreen.h"
#include "shell/loadingActivityIndicator.h"

namespace vx {

void HandOverOnMeasurement::awake() {
    Log& log = world().log();
    applyBundleIdentifierDefault(identity, log);
    world().prefs().setInt("vlratingNoMoreSession", 0);
    applyIdentityDefaults(identity, log);
    vx::GlobalVariables& global = createGlobalObject(world(), GlobalVariables, identity);
    copyFamilyAndAge(global, identity);
    buildDeviceAndAppQuery(world(), identity, global);
    readVersionPatch(world(), identity);
    if (loadingActivityIndicator* indicator = loadingActivityIndicator::find(world())) indicator->setEnabled(false);
}

void HandOverOnMeasurement::start() {
    loadGamePackageVersion(world(), identity, debugOn);
    if (vx::GlobalVariables* global = vx::GlobalVariables::find(world())) appendVersionPart(world(), identity, *global);
    world().prefs().setInt("HomeButtonPressedInGame", 0);
}

void HandOverOnMeasurement::update() {
    if (wentOn_) return;
    // Checked before the optimiser, so a quit does not wait for a measurement.
    if (identity.prePostAd == "postad") {
        wentOn_ = true;
        world().platform().quit();
        return;
    }
    // The preload at the end of calculateOptimization fills async, so a non-null operation is the
    // sign to go on; with useOptimizer off the first update already does.
    if (useOptimizer && !OptimizeScreen::async(world())) return;
    wentOn_ = true;
    myloadLevel();
}

}  // namespace vx
