/*
 * Turns a press of Escape into a click on the same object's UiButton; without one, nothing
 * happens.
 */
#include "promo/appListExit.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"

namespace vx {

void appListExit::update() {
    if (!world().input().getKeyDown(Key::Escape)) return;
    if (auto* button = object().getComponent<UiButton>()) button->click();
}

}  // namespace vx
