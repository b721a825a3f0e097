#pragma once
// Lays a canvas out for `units` canvas units along the screen's shorter side, whatever its
// shape, by pointing the CanvasScaler on the same object at the shorter side every frame.
#include "engine/core/Component.h"

namespace VorlaneConsent {

class ShortSideScaler : public vx::Component {
public:
    float units = 1080;

    void awake() override { apply(); }
    void update() override { apply(); }

private:
    void apply();
};

}  // namespace VorlaneConsent
