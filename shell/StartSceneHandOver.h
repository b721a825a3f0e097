#pragma once
// The start scene's conductor on the scene object kObjectName: it knows the scene to open
// next (nextLevel, which the optimiser preloads) and says "go" with myloadLevel(). The
// pre-roll bridge is one.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"

namespace vx {

class World;

class StartSceneHandOver : public Component {
public:
    static constexpr std::string_view kObjectName = "PreAd";
    // The conductor on kObjectName, or null while that object does not exist.
    static StartSceneHandOver* find(World& world);

    int32_t nextLevel = 1;
    bool useOptimizer = true;
    // Set when the optimiser is about to change the resolution: the page stops drawing.
    bool StopShowingPread = false;
    bool debugOn = false;

    // "Go": the loading indicator on, then the next scene through the optimiser (which lowers
    // the resolution of a slow device and activates the preloaded scene) or, without it (off,
    // or its object missing), a plain background load that also clears the slow verdict.
    void myloadLevel();
};

}  // namespace vx
