#pragma once
// The crumbling edge of a broken tile. The game switches the tile's break-animation child on
// when the runner falls into the gap; its pieces then tumble down. A tile taken from the pool
// again starts whole: the child is switched off and the pieces go back to their places.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vx::models {

inline constexpr const char* kBreakAnimationName = "BreakAnimation";

// On the break-animation child: drops its direct children while it is active.
class FallingPieces : public Component {
public:
    float gravity = 9.81f;
    float spin = 140;  // degrees per second

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    struct Rest {
        Vec3 position;
        Quat rotation;
    };
    std::vector<Rest> rest_;
    float fallSpeed_ = 0;
};

// On the tile: answers "OnSpawned" by switching the break-animation child off.
class BreakAnimationReset : public Component {
public:
    BreakAnimationReset();
};

}  // namespace vx::models
