/*
 * Chooses between the two links by the bundle identifier at each tap and opens the result through
 * the platform.
 */
#include "consent/PrivacyPolicyButton.h"

#include "consent/ScreenTexts.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace VorlaneAge {

void PrivacyPolicyButton::OnClick() {
    world().platform().openUrl(
        VorlaneConsent::privacyLink(VorlaneConsent::bundleIdentifier(world()), VLPrivacyLink, BGPrivacyLink));
}

}  // namespace VorlaneAge
