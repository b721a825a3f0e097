#pragma once
// Switches the consent screen between its three layouts by the screen's shape: Portrait for
// tall screens (height / width >= 1.5), Landscape for wide ones (<= 0.67), Cube in between.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {
class SceneObject;
}

namespace VorlaneGDPR {

class resolutionCheck : public vx::Component {
public:
    vx::Ref<vx::SceneObject> Landscape, Portrait, Cube;

    void update() override;
};

}  // namespace VorlaneGDPR
