#pragma once
// A viewport (its own rectangle) that clips a taller content rectangle and scrolls it
// vertically. content must be a child anchored to the viewport's top (anchorMin.y =
// anchorMax.y = 0, pivot.y = 0); the scroll view owns its anchoredPosition.y. The position is
// the scrollbar's value when there is one: 0 shows the top, 1 the bottom. Dragging inside the
// viewport moves the content with the finger.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScrollbar.h"

namespace vx {

class UiScrollView : public Component {
public:
    Ref<RectTransform> content;
    Ref<UiScrollbar> verticalScrollbar;
    float dragThreshold = 10;  // screen pixels before a press turns into a drag

    float verticalPosition() const;
    void setVerticalPosition(float v);
    // Moves the content by a finger movement of dy screen pixels (y downwards).
    void dragBy(float dy);

    // Lays the content out inside viewport (canvas units) at the current position; the UI
    // system calls it before laying out the children. scale: pixels per canvas unit.
    void applyScroll(Rect viewport, float scale);
    float scrollRange() const { return rangeUnits_; }  // canvas units the content can move

private:
    float position_ = 0;
    float rangeUnits_ = 0;
    float scale_ = 1;
};

}  // namespace vx
