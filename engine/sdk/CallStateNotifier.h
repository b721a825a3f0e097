#pragma once
// The app's native phone part that reports the telephony call state: each change is sent as
// the message "OnCallStateChange" with the state as a decimal text ("0" idle, "1" ringing,
// "2" a call is active) to the scene object named `target`. Tests call report(); in the app
// the key `key` plays the phone: each press moves idle -> ringing -> active -> idle.
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/input/Input.h"

namespace vx {

class World;

enum class CallState : int { Idle = 0, Ringing = 1, OffHook = 2 };

class CallStateNotifier final : public WorldSystem {
public:
    static constexpr const char* kMessage = "OnCallStateChange";

    // The world's notifier, added to it when missing.
    static CallStateNotifier& of(World& world);

    std::string target = "VLCallStateBridge";
    Key key = Key::F2;

    // Sends the state; false when no active object has the target's name.
    bool report(World& world, CallState state);
    CallState state() const { return state_; }

    void beforeUpdate(World& world) override;

private:
    CallState state_ = CallState::Idle;
};

}  // namespace vx
