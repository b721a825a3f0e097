/*
 * Checks every frame until the global object exists and reports no slowness, then explodes and
 * destroys its object, exploder or not.
 */
#include "game/VLExplode.h"

#include "engine/core/World.h"
#include "game/VLBasicMeshExploder.h"
#include "shell/GlobalVariables.h"

namespace vx {

void VLExplode::update() {
    const GlobalVariables* global = GlobalVariables::find(world());
    if (!global || global->optimizeAppSlow) return;
    if (auto* exploder = object().getComponent<VLBasicMeshExploder>()) exploder->Explode();
    world().destroy(&object());
}

}  // namespace vx
