/*
 * Forwards to the world's render system, which owns the settings of each scene.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace vx {

RenderSettings& RenderSettings::current(World& world) { return RenderSystem::of(world).settings(world); }

}  // namespace vx
