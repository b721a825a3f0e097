#pragma once
// The game scene as a build in steps, so that a background load spreads it over frames: its
// pictures first, one per step (the title page decoding on a thread of its own meanwhile), then
// the scene itself in its own steps.
#include "engine/scene/SceneBuild.h"

namespace vx::scenes {

SceneBuild loadGameScene(World& world, bool autopilot, bool debugOverlay = false);

}  // namespace vx::scenes
