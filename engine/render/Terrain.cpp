/*
 * Takes the terrain the world's type lookup returns, and yields it only while enabled.
 */
#include "engine/render/Terrain.h"

#include "engine/core/World.h"

namespace vx {

Terrain* Terrain::activeTerrain(World& world) {
    Terrain* t = world.findObjectOfType<Terrain>();
    return t && t->enabled() ? t : nullptr;
}

}  // namespace vx
