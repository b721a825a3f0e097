/*
 * Asks the takeOver callback first and quits the platform only when it is empty or answers false.
 */
#include "shell/PostRollQuit.h"

#include "engine/platform/Platform.h"
#include "shell/RunState.h"

namespace vx {

PostRollQuit& PostRollQuit::of(World& world) { return runState<PostRollQuit>(world); }

bool quitApp(World& world) {
    if (const PostRollQuit& hold = PostRollQuit::of(world); hold.takeOver && hold.takeOver()) return true;
    world.platform().quit();
    return false;
}

}  // namespace vx
