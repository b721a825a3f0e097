#pragma once
// Swaps a first logo for a second one after ShowtimePreLogo seconds of game time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {

class ChangeLogo : public Component {
public:
    float ShowtimePreLogo = 2;
    Ref<SceneObject> PreLogo;
    Ref<SceneObject> PostLogo;

    void update() override;
};

}  // namespace vx
