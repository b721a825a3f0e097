/*
 * Looks the shared component up by object name on each call and turns the sleep timeout off at
 * creation.
 */
#include "shell/GlobalVariables.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace vx {

GlobalVariables* GlobalVariables::find(World& world) {
    SceneObject* object = world.find(kObjectName);
    return object ? object->getComponent<GlobalVariables>() : nullptr;
}

void GlobalVariables::awake() { world().platform().sleepTimeout = SleepTimeout::NeverSleep; }

}  // namespace vx
