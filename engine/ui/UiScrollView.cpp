#include "engine/ui/UiScrollView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiVerticalLayout.h"

namespace vx {

float UiScrollView::verticalPosition() const {
    const UiScrollbar* bar = verticalScrollbar.get();
    return bar ? bar->value() : position_;
}

void UiScrollView::setVerticalPosition(float v) {
    position_ = clamp01(v);
    if (UiScrollbar* bar = verticalScrollbar.get()) bar->setValue(position_);
}

void UiScrollView::dragBy(float dy) {
    float rangePixels = rangeUnits_ * scale_;
    if (rangePixels <= 0) return;
    // A finger moving up (dy < 0) pulls the content up, towards its bottom end.
    setVerticalPosition(verticalPosition() - dy / rangePixels);
}

void UiScrollView::applyScroll(Rect viewport, float scale) {
    scale_ = scale;
    RectTransform* rt = content.get();
    if (!rt) {
        rangeUnits_ = 0;
        return;
    }
    // The content's own height may come from its layout, which must be settled first.
    if (UiVerticalLayout* layout = rt->object().getComponent<UiVerticalLayout>()) layout->arrange();
    rt->anchoredPosition.y = 0;
    float height = rt->computeRect(viewport).height;
    rangeUnits_ = std::max(0.0f, height - viewport.height);
    rt->anchoredPosition.y = -verticalPosition() * rangeUnits_;
    if (UiScrollbar* bar = verticalScrollbar.get()) bar->size = height > 0 ? std::min(1.0f, viewport.height / height) : 1;
}

}  // namespace vx
