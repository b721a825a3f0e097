#pragma once
// Scene 0, "PrePostAd": the start scene. The maker's logo gives way to the game's while a
// mesh explosion bursts; the optimiser measures the device over the first frames, preloads the
// game scene with activation held back, and on "go" lowers the resolution of a slow device and
// lets the game scene in, under the loading indicator. Side decorations fill landscape screens.
namespace vx {
class World;
}

namespace vx::scenes {

struct SceneOptions;

void buildPrePostAdScene(World& world, const SceneOptions& options);

// The "Loading Indicator" object with its spinner and backdrop; every scene that can be opened
// first brings one (a second copy removes itself).
void addLoadingIndicator(World& world);

}  // namespace vx::scenes
