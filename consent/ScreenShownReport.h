#pragma once
// Reports its object's visibility as a screen of the run summary: shown while the object is
// active (from its first frame on), closed when it is hidden or goes away.
#include <string>

#include "engine/core/Component.h"

namespace VorlaneConsent {

class ScreenShownReport : public vx::Component {
public:
    std::string screen;

    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool started_ = false;
};

}  // namespace VorlaneConsent
