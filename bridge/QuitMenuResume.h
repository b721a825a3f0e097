#pragma once
// The quit menu's `doNotShowResume` on its scene object "Quit Menu": set, the menu shows no
// resume picture after the next pause and resume (a system dialog causes one).
namespace vx {
class SceneObject;
}

namespace VorlaneBridge {

// The flag of the quit menu on `quitMenu`, or null when the object carries none.
bool* doNotShowResume(vx::SceneObject& quitMenu);

}  // namespace VorlaneBridge
