#pragma once
// Runs the game app: builds the world, opens the first scene and drives frames until the run
// ends, writing screenshots, a recording and the summary as the options ask.
#include "app/Options.h"

namespace vx::app {

// Returns the process exit code.
int run(const Options& options);

}  // namespace vx::app
