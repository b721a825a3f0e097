/*
 * Answers permission checks and requests from the tables in answers and defaultAnswer, and
 * remembers each requested permission's answer in decided_, which check consults first.
 */
#include "engine/sdk/RuntimePermissions.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace vx {

RuntimePermissions& RuntimePermissions::of(World& world) {
    if (auto* plugin = world.system<RuntimePermissions>()) return *plugin;
    return world.addSystem(std::make_unique<RuntimePermissions>(world));
}

const RuntimePermissions::Answer& RuntimePermissions::answerFor(std::string_view permission) const {
    auto it = answers.find(permission);
    return it == answers.end() ? defaultAnswer : it->second;
}

PermissionState RuntimePermissions::check(std::string_view permission) const {
    if (auto it = decided_.find(permission); it != decided_.end()) return it->second;
    return answerFor(permission).beforeAsking;
}

PermissionState RuntimePermissions::request(std::string_view permission) {
    // Repeated requests are recorded each time, and each one reads the table again, so a changed
    // entry replaces the earlier decision.
    requested_.emplace_back(permission);
    Platform& platform = world_.platform();
    const bool wasPaused = platform.paused();
    platform.setPaused(true);
    // Restores the earlier state, so an app that was already paused stays paused.
    platform.setPaused(wasPaused);
    const PermissionState answer = answerFor(permission).onRequest;
    decided_.insert_or_assign(std::string(permission), answer);
    return answer;
}

}  // namespace vx
