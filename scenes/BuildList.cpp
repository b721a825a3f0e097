#include "scenes/BuildList.h"

#include "scenes/DemoScene.h"

namespace vx::scenes {

BuildList makeBuildList() { return {{"demo", buildDemoScene}}; }

}  // namespace vx::scenes
