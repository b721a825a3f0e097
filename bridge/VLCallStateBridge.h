#pragma once
// Mutes all audio while a phone call rings or is active: the app's native phone part sends
// "OnCallStateChange" with the call state ("1" ringing, "2" active; anything else un-mutes).
#include <string>

#include "engine/core/Component.h"

namespace VorlaneBridge {

class VLCallStateBridge : public vx::Component {
public:
    static constexpr const char* kObjectName = "VLCallStateBridge";

    void awake() override;
    void OnCallStateChange(const std::string& state);
};

}  // namespace VorlaneBridge
