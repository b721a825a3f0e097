/*
 * Fills a world with its standard services. The order of the calls matters, since systems take
 * part in the frame in the order they were added.
 */
#include "engine/systems/StandardSystems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/net/NetSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/CallStateNotifier.h"
#include "engine/sdk/JavaBridge.h"
#include "engine/sdk/RuntimePermissions.h"
#include "engine/ui/UiSystem.h"

namespace vx {

void addStandardSystems(World& world, const StandardSystemsOptions& options) {
    world.addSystem(std::make_unique<NetSystem>());
    world.addSystem(std::make_unique<UiSystem>(options.text));
    world.addSystem(std::make_unique<PhysicsSystem>());
    world.addSystem(options.audioDevice ? AudioSystem::withDevice() : std::make_unique<AudioSystem>());
    world.addSystem(Analytics::forWorld(world));
    // These are added through their own accessors; RuntimePermissions::of, for one, reuses a
    // system the world already has.
    JavaBridge::of(world);
    RuntimePermissions::of(world);
    CallStateNotifier::of(world);
    RenderSystem::of(world);
}

}  // namespace vx
