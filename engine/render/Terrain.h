#pragma once
// A height-field terrain. Our scenes have none; the lookup answers nullptr then.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vx {

class World;

class Terrain final : public Component {
public:
    Color wavingGrassTint = Color::white();
    // The first terrain on an active object, or nullptr.
    static Terrain* activeTerrain(World& world);
};

}  // namespace vx
