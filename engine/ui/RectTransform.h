#pragma once
// Where a UI element sits inside its parent's rectangle. All values are in canvas units
// (pixels divided by the canvas scale factor) and, like every GUI rectangle, measured with the
// origin at the top-left and y downwards:
//   anchorMin / anchorMax  fractions of the parent rect, (0,0) = top-left, (1,1) = bottom-right;
//                          equal anchors pin the element to one point, different anchors
//                          stretch it with the parent
//   sizeDelta              size added to the anchors' span (the size itself for a pinned element)
//   pivot                  fraction of the element's own rect that anchoredPosition places
//   anchoredPosition       offset of the pivot from the anchor point (between the anchors
//                          for a stretched element, weighted by the pivot)
// An object under a canvas without a RectTransform takes its parent's rectangle.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vx {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The rectangle inside parent (both in canvas units).
    Rect computeRect(Rect parent) const;

    // Stretches over the parent, inset by the given margins.
    void setStretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Pins the element at one anchor point of the parent (also its pivot): for example
    // setPinned({1, 0}, {-10, 10}, {200, 50}) puts a 200 x 50 box 10 units in from the top-right.
    void setPinned(Vec2 anchor, Vec2 position, Vec2 size);

    // Results of the UI system's last layout (screen pixels, GUI coordinates).
    Rect screenRect() const { return screenRect_; }
    Rect screenClip() const { return screenClip_; }
    void setLayoutResult(Rect screenRect, Rect screenClip) {
        screenRect_ = screenRect;
        screenClip_ = screenClip;
    }

private:
    Rect screenRect_;
    Rect screenClip_;
};

}  // namespace vx
