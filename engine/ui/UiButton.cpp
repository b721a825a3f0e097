/*
 * Fires a button's handlers and picks its tint, both from the state at the moment of the call.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/SceneObject.h"

namespace vx {

void UiButton::click() {
    if (interactable && isActiveAndEnabled()) onClick.invoke();
}

void UiButton::applyTint() {
    UiGraphic* graphic = targetGraphic ? targetGraphic.get() : object().getComponent<UiGraphic>();
    if (!graphic) return;
    // Not interactable wins over pressed, so a button switched off mid-press shows as disabled.
    if (!interactable) graphic->stateTint = disabledColor;
    else graphic->stateTint = pressed_ ? pressedColor : normalColor;
}

}  // namespace vx
