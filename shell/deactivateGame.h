#pragma once
// Hides targetObject while its own object is active and enabled, and shows it again after.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {

class deactivateGame : public Component {
public:
    Ref<SceneObject> targetObject;

    void onEnable() override {
        if (targetObject) targetObject->setActive(false);
    }
    void onDisable() override {
        if (targetObject) targetObject->setActive(true);
    }
};

}  // namespace vx
