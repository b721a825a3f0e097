#pragma once
// Sends the user to the app's page in the system settings (where a permission refused for good
// can be granted), then closes the permission explanation screen.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {
class SceneObject;
}

namespace VorlaneBridge {

class permissionTools : public vx::Component {
public:
    vx::Ref<vx::SceneObject> PermissionCanvas;

    void goToSettings();
};

}  // namespace VorlaneBridge
