#pragma once
// A vertical scroll bar. value 0 shows the top of the scrolled content, 1 its bottom. The
// scroll view it belongs to sets size (the visible fraction); the bar places handleRect (a
// child) to match. Pressing or dragging on the bar moves the value to the touch.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace vx {

class UiScrollbar : public Component {
public:
    bool interactable = true;
    float size = 1;                  // (0, 1], the handle's share of the bar
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);          // clamped to [0, 1]; handlers run when it changes

    // Puts the handle for the current value and size (the UI system calls it before layout).
    void placeHandle();
    // The value for a touch at y (screen pixels) on a bar occupying barRect.
    float valueAt(float y, Rect barRect) const;

private:
    float value_ = 0;
};

}  // namespace vx
