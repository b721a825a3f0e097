#pragma once
// Runs the game app: builds the world, opens the first scene and drives frames until the run
// ends, writing screenshots, a recording and the summary as the options ask.
#include "app/Options.h"

namespace vx::app {

// How run() ends: back in its caller with everything torn down, or by ending the process once
// everything the run writes is written (what is left would only free memory).
enum class Ending { Return, ExitProcess };

// Returns the process exit code (or exits with it).
int run(const Options& options, Ending ending = Ending::Return);

}  // namespace vx::app
