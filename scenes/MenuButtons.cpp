/*
 * Works out each frame whether the menu's buttons should show, and switches their common parent to
 * match.
 */
#include "scenes/MenuButtons.h"

#include "engine/core/SceneObject.h"
#include "game/csVantorix.h"
#include "menus/quitMenu.h"
#include "promo/socialNetworks.h"

namespace vx::scenes {

void MenuButtons::update() {
    if (!game || !buttons) return;
    const bool dialogOpen = (quit && (quit->quitActive || quit->resumeActive)) || (social && social->socialActive);
    const bool visible = game->AdButtonsActivated && !dialogOpen;
    // Acts only on a change, so the parent isn't switched again every frame.
    if (buttons->activeSelf() != visible) buttons->setActive(visible);
}

}  // namespace vx::scenes
