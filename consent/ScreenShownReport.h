#pragma once
// Reports its object's visibility as a screen of the run summary: shown while the object is
// active, closed when it is hidden or goes away. An object shown and hidden again while its
// scene is being set up, before the scene's first frame, never counts as a screen.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace VorlaneConsent {

class ScreenShownReport : public vx::Component {
public:
    std::string screen;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    uint64_t madeInFrame_ = 0;
};

}  // namespace VorlaneConsent
