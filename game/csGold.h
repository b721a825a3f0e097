#pragma once
// Spins a coin about the world's vertical axis through its own position.
#include "engine/core/Component.h"

namespace vx {

class csGold : public Component {
public:
    // Radians per second of game time (5 × frame time per frame).
    static constexpr float kSpinRate = 5.0f;

    void update() override;
};

}  // namespace vx
