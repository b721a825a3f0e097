#pragma once
// A simulated player for headless runs (--autopilot): looks at the in-house page for a moment
// once its close button is up and taps it, the way a player would, and lets the mobile-ads
// stand-in's viewer close the network advertisements.
#include "engine/core/Component.h"

namespace vx {

class AdAutopilot : public Component {
public:
    float lookSeconds = 2;  // how long the page is looked at before the tap

    void awake() override;
    void update() override;

private:
    float pageUpSince_ = -1;
    int press_ = 0;  // 0 none, 1 down sent, 2 up sent
};

}  // namespace vx
