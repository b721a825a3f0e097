/*
 * Keeps the last call state and sends it as a message to the target object, which is looked up by
 * name at each report; a key press steps through the states.
 */
#include "engine/sdk/CallStateNotifier.h"

#include <memory>

#include "engine/core/World.h"

namespace vx {

CallStateNotifier& CallStateNotifier::of(World& world) {
    if (auto* notifier = world.system<CallStateNotifier>()) return *notifier;
    return world.addSystem(std::make_unique<CallStateNotifier>());
}

bool CallStateNotifier::report(World& world, CallState state) {
    // Stored before the lookup, so the key cycle moves on even when no object receives the
    // message.
    state_ = state;
    SceneObject* receiver = world.find(target);
    if (!receiver) return false;
    receiver->sendMessage(kMessage, std::to_string(static_cast<int>(state)));
    return true;
}

void CallStateNotifier::beforeUpdate(World& world) {
    if (!world.input().getKeyDown(key)) return;
    const CallState next = state_ == CallState::Idle      ? CallState::Ringing
                           : state_ == CallState::Ringing ? CallState::OffHook
                                                          : CallState::Idle;
    report(world, next);
}

}  // namespace vx
