#pragma once
// The app's build list: scene 0 opens first.
#include "engine/scene/SceneTypes.h"

namespace vx::scenes {

// How the app wants its scenes: with the game's autopilot playing, for headless runs.
struct SceneOptions {
    bool autopilot = false;
};

BuildList makeBuildList(const SceneOptions& options = {});

}  // namespace vx::scenes
