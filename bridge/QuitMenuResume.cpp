#include "bridge/QuitMenuResume.h"

namespace VorlaneBridge {

// The quit menu is not part of this build yet: no object carries the flag, and a permission
// request then simply leaves it alone.
bool* doNotShowResume(vx::SceneObject&) { return nullptr; }

}  // namespace VorlaneBridge
