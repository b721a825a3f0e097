/*
 * Registers a handler for the call-state message at awake and turns the state it receives into the
 * world's audio pause.
 */
#include "bridge/VLCallStateBridge.h"

#include <variant>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/sdk/CallStateNotifier.h"

namespace VorlaneBridge {

void VLCallStateBridge::awake() {
    answer(vx::CallStateNotifier::kMessage, [this](const vx::MessageArg& arg) {
        const std::string* state = std::get_if<std::string>(&arg);
        // A message without a string counts as an empty state, which un-mutes.
        OnCallStateChange(state ? *state : std::string());
    });
}

void VLCallStateBridge::OnCallStateChange(const std::string& state) {
    vx::setAudioPaused(world(), state == "1" || state == "2");
}

}  // namespace VorlaneBridge
