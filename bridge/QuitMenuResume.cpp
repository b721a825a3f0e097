#include "bridge/QuitMenuResume.h"

#include "engine/core/SceneObject.h"
#include "menus/quitMenu.h"

namespace VorlaneBridge {

bool* doNotShowResume(vx::SceneObject& quitMenu) {
    auto* menu = quitMenu.getComponent<vx::quitMenu>();
    return menu ? &menu->doNotShowResume : nullptr;
}

}  // namespace VorlaneBridge
