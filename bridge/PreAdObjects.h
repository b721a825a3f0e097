#pragma once
// The start-up chain's objects of the start scene: "PreAd" with the bridge (and the other
// platforms' settings holders), the age gate and the consent screen it conducts, and the
// call-state bridge that lives across scene loads. "PreAd" is made first, so it is created
// before the rest of the scene.
#include "consent/AgeGateScreen.h"
#include "consent/ScreenBuilder.h"

namespace VorlaneGDPR {
class VLGDPR;
}

namespace VorlaneBridge {

class CallJavaBridge;

struct PreAdObjects {
    CallJavaBridge* bridge = nullptr;
    VorlaneConsent::AgeGateScreen gate;
    VorlaneGDPR::VLGDPR* consent = nullptr;
};

// Builds the objects (with awake held back, so the caller can still set the bridge's fields
// when it calls this from a scene builder or a World::build).
PreAdObjects addPreAdObjects(vx::World& world, const VorlaneConsent::PictureSource& pictures);

}  // namespace VorlaneBridge
