#pragma once
// The game scene as a build in steps, so that a background load spreads it over frames: its
// pictures first, one per step (those of the first frame decoding on threads of their own
// meanwhile), then the scene itself in its own steps.
#include <string>
#include <vector>

#include "engine/scene/SceneBuild.h"

namespace vx::scenes {

SceneBuild loadGameScene(World& world, bool autopilot, bool debugOverlay = false);
// The pictures the scene's first frame shows: the title page, the buttons on it and the banner.
std::vector<std::string> gameSceneFirstPictures();

}  // namespace vx::scenes
