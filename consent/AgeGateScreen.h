#pragma once
// The age gate's canvas "Vorlane Age Verification": the question, the scrollable list of
// years with its scroll bar, the play button (shown once a year is tapped) and the privacy
// policy link. The start-scene bridge shows and hides the canvas by its name.
#include "consent/ScreenBuilder.h"

namespace VorlaneAge {
class AgeModule;
class PlayButton;
}  // namespace VorlaneAge

namespace VorlaneConsent {

inline constexpr const char* kAgeGateName = "Vorlane Age Verification";

struct AgeGateScreen {
    vx::SceneObject* canvas = nullptr;
    vx::SceneObject* panel = nullptr;  // the gate itself, the play button's parent
    VorlaneAge::AgeModule* module = nullptr;
    VorlaneAge::PlayButton* playButton = nullptr;
};

AgeGateScreen buildAgeGate(vx::World& world, const PictureSource& pictures);

}  // namespace VorlaneConsent
