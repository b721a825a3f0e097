#pragma once
// The age gate's link to the privacy policy of the app's brand.
#include <string>

#include "engine/core/Component.h"

namespace VorlaneAge {

class PrivacyPolicyButton : public vx::Component {
public:
    std::string VLPrivacyLink = "https://www.vorlane.example/privacy";
    std::string BGPrivacyLink = "https://www.brightmoor.example/privacy";

    void OnClick();
};

}  // namespace VorlaneAge
