/*
 * Passes the measurement request to the world's optimiser and does nothing when none is found.
 */
#include "shell/StartOptimization.h"

#include "engine/core/World.h"
#include "shell/OptimizeScreen.h"

namespace vx {

void StartOptimization::measure() {
    if (OptimizeScreen* optimizer = OptimizeScreen::find(world())) optimizer->optimizeScreenResolutionNow();
}

}  // namespace vx
