/*
 * Drives a scene's build coroutine from one suspension to the next.
 */
#include "engine/scene/SceneBuild.h"

#include <algorithm>

namespace vx {

bool SceneBuild::step() {
    if (done()) return false;
    handle_.resume();
    // Taking the error out of the promise makes it surface only once.
    if (std::exception_ptr error = std::exchange(handle_.promise().error, {})) std::rethrow_exception(error);
    return !handle_.done();
}

float SceneBuild::progress() const { return done() ? 1.0f : std::clamp(handle_.promise().progress, 0.0f, 1.0f); }

SceneBuild SceneBuilder::inOneStep(std::function<void(World&)> build, World& world) {
    build(world);
    co_return;
}

}  // namespace vx
