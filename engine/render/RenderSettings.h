#pragma once
// Per-scene lighting settings: the ambient light and the fog. Each scene starts with the
// defaults below; the render system keeps one set per loaded scene.
#include "engine/gfx/FogSettings.h"
#include "engine/math/Math.h"

namespace vx {

class World;

struct RenderSettings : FogSettings {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    // The settings of the world's active scene (the render system is added when missing).
    static RenderSettings& current(World& world);
};

}  // namespace vx
