#pragma once
// The app's build list: scene 0 "PrePostAd" (the start scene) opens first and hands over to
// scene 1, the game.
#include "engine/scene/SceneTypes.h"

namespace vx::scenes {

// How the app wants its scenes: with the game's autopilot playing, for headless runs; and
// with the start scene's optimiser taking the device for slow at a level (1 to 4; 0: measure);
// the year of birth the autopilot answers the age gate with, and the debug overlay.
struct SceneOptions {
    bool autopilot = false;
    int slowDeviceLevel = 0;
    int birthYear = 1990;
    bool debugOverlay = false;  // the on-screen debug overlay with the banners' trace lines
};

BuildList makeBuildList(const SceneOptions& options = {});

}  // namespace vx::scenes
