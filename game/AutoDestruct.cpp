#include "game/AutoDestruct.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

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
    if (OnlyDeactivate)
        object().setActive(false);
    else
        world().destroy(&object());
}

}  // namespace vx
