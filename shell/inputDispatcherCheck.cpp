/*
 * Waits once, then activates the fallback object if no dispatcher is current and the reference is
 * set.
 */
#include "shell/inputDispatcherCheck.h"

#include "engine/core/World.h"
#include "engine/ui/UiInputDispatcher.h"

namespace vx {

Task inputDispatcherCheck::check() {
    co_await seconds(0.2);
    if (!UiInputDispatcher::current(world()) && inputDispatcherObject) inputDispatcherObject->setActive(true);
}

}  // namespace vx
