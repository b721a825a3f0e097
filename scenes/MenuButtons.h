#pragma once
// Shows the menu's UI buttons (shop, rate, more games) while the game shows its menus and its
// cross-promotion, and hides them while a run is on or a picture dialog is open. The buttons sit under `buttons`, so that
// the components owning each of them can still switch them on and off themselves.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {

class SceneObject;
class csVantorix;
class quitMenu;
class socialNetworks;

namespace scenes {

class MenuButtons : public Component {
public:
    Ref<csVantorix> game;
    Ref<SceneObject> buttons;
    // The picture dialogs the GUI draws: the buttons, in front of the GUI, step aside for them.
    Ref<quitMenu> quit;
    Ref<socialNetworks> social;

    void update() override;
};

}  // namespace scenes
}  // namespace vx
