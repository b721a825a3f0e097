#pragma once
// The consent screen's canvas "Vorlane GDPR", hidden until the age gate or the bridge shows
// it: the statement in a bubble, the accept check box, the policy notice (a tap opens the
// privacy policy) and the confirmation. Its three layout frames follow the screen's shape.
#include "consent/AgeGateScreen.h"
#include "consent/ScreenBuilder.h"

namespace VorlaneGDPR {
class VLGDPR;
}

namespace VorlaneConsent {

inline constexpr const char* kConsentName = "Vorlane GDPR";

// Wires the gate's play button and the way back to `gate`.
VorlaneGDPR::VLGDPR& buildConsentScreen(vx::World& world, const PictureSource& pictures, const AgeGateScreen& gate);

}  // namespace VorlaneConsent
