#pragma once
// The app's build list: scene 0 opens first.
#include "engine/scene/SceneTypes.h"

namespace vx::scenes {

BuildList makeBuildList();

}  // namespace vx::scenes
