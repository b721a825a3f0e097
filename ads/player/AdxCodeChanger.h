#pragma once
// Beside the ad player on "VorlaneVideoAds": picks the ad-exchange unit by the system language
// at creation (the markets the units are sold for).
#include <string>

#include "engine/core/Component.h"

namespace vx {

class AdxCodeChanger : public Component {
public:
    std::string firstWorldCode = "vxads-unit/adx/first-world";    // English, Japanese
    std::string secondWorldCode = "vxads-unit/adx/second-world";  // German, Italian, Spanish, ...
    std::string thirdWorldCode = "vxads-unit/adx/third-world";    // every other language

    void awake() override;
};

}  // namespace vx
