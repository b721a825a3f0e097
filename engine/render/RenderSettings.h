#pragma once
// Per-scene lighting settings: the ambient light and the fog. Each scene starts with the
// defaults below; the render system keeps one set per loaded scene.
#include "engine/math/Math.h"

namespace vx {

class World;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;        // exponential modes
    float fogStartDistance = 0;      // linear mode
    float fogEndDistance = 300;      // linear mode

    // The settings of the world's active scene (the render system is added when missing).
    static RenderSettings& current(World& world);
};

}  // namespace vx
