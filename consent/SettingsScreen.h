#pragma once
// The consent settings screen of the game scene, "VLGDPRSettings", and its gear button on the
// game's title screen: the menu (withdraw consent, privacy policy), the withdraw panel and the
// privacy panel, all hidden until the gear is tapped.
#include <functional>

#include "consent/ScreenBuilder.h"

namespace VorlaneGDPR {
class VLGDPRSettings;
}

namespace VorlaneConsent {

inline constexpr const char* kSettingsName = "VLGDPRSettings";

// `menuOnScreen` says when the game shows the menu that carries the gear.
VorlaneGDPR::VLGDPRSettings& buildSettingsScreen(vx::World& world, const PictureSource& pictures,
                                                 std::function<bool()> menuOnScreen);

}  // namespace VorlaneConsent
