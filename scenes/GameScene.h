#pragma once
// The game scene: the runner game with its pool, camera, light, sky, water, sounds, HUD and
// end panel, built in code from our generated models and pictures.
#include <string_view>

#include "assets/models/GameModels.h"
#include "engine/gfx/Texture.h"
#include "engine/scene/SceneBuild.h"

namespace vx {
class World;
}

namespace vx::scenes {

// With autopilot the game plays itself (the main component's `test` flag).
void buildGameScene(World& world, bool autopilot = false, bool debugOverlay = false);
// The same build in steps (HUD, models, the game, the framework's objects, the ad player), so
// that a background load spreads it over frames.
SceneBuild buildGameSceneInSteps(World& world, bool autopilot, bool debugOverlay);

// A generated picture by resource name ("game/start_1"): the art generator's file when the
// build made it, else painted now (without words), so a scene never lacks a picture.
TexturePtr generatedPicture(World& world, std::string_view name);
// The pictures the sky sphere and the water plane are made with.
models::EnvironmentPictures environmentPictures(World& world);

}  // namespace vx::scenes
