#pragma once
// A clickable control. A click is a press and a release of the first touch inside the button,
// when it is the front-most control under the touch both times and no drag scrolled in
// between. While pressed (or not interactable) its target graphic is tinted.
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiGraphic.h"

namespace vx {

class UiButton : public Component {
public:
    bool interactable = true;
    UiAction onClick;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic tinted by the state; null: the first graphic on the button's object.
    Ref<UiGraphic> targetGraphic;

    bool isPressed() const { return pressed_; }
    // Called by the UI input routing.
    void setPressed(bool pressed) { pressed_ = pressed; }
    void click();
    // Writes the state colour into the target graphic (the UI system calls it before drawing).
    void applyTint();

private:
    bool pressed_ = false;
};

}  // namespace vx
