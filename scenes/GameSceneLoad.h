#pragma once
// The game scene as a build in steps, so that a background load spreads it over frames: its
// pictures first, one per step (decoding them is most of the work), then the scene itself.
#include "engine/scene/SceneBuild.h"

namespace vx::scenes {

SceneBuild loadGameScene(World& world, bool autopilot, bool debugOverlay = false);

}  // namespace vx::scenes
