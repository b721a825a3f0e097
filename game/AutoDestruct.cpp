#include "game/AutoDestruct.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/pool/Pool.h"

namespace vx {

void AutoDestruct::onEnable() { wait_ = startTask(expire()); }

// A wait left running while the component is off would end the next life early.
void AutoDestruct::onDisable() {
    if (wait_ != 0) stopTask(wait_);
    wait_ = 0;
}

Task AutoDestruct::expire() {
    co_await seconds(timeBeforeDestruct);
    wait_ = 0;
    if (!OnlyDeactivate) {
        world().destroy(&object());
        co_return;
    }
    // A pool's instance goes back to its pool, so that the next spawn can take it again.
    SceneObject* parent = object().parent();
    Pool* pool = parent ? parent->getComponent<Pool>() : nullptr;
    if (pool && pool->isSpawned(&object())) pool->despawn(&object());
    else object().setActive(false);
}

}  // namespace vx
