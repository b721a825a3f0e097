#pragma once
// Scrolls the water plane's texture back and forth. The optimiser clears isActive on slow
// devices; the texture then keeps its last offset.
#include "engine/core/Component.h"

namespace vx {

class vorlaneWaterMovement : public Component {
public:
    float speed = 0.7f;
    float alpha = 0.5f;
    float waveScale = 3;
    bool isActive = true;

    // The texture offset for a game time: 0.15 × the ping-pong of time × speed over [0, 100].
    static float offsetAt(float gameTime, float speed);

    void update() override;
};

}  // namespace vx
