/*
 * Converts between scroll value, handle position and touch position; the handle's length is left
 * out of the travel in both directions.
 */
#include "engine/ui/UiScrollbar.h"

namespace vx {

void UiScrollbar::setValue(float v) {
    v = clamp01(v);
    // An unchanged value stops here, so a handler that sets the same value again does not loop.
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void UiScrollbar::placeHandle() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    float share = clamp01(size);
    // Size 0.25 at value 0.5 puts the handle from 0.375 to 0.625 of the bar.
    float top = value_ * (1 - share);
    handle->anchorMin = {0, top};
    handle->anchorMax = {1, top + share};
    handle->pivot = {0.5f, 0.5f};
    handle->sizeDelta = {0, 0};
    handle->anchoredPosition = {0, 0};
}

float UiScrollbar::valueAt(float y, Rect barRect) const {
    float handle = barRect.height * clamp01(size);
    float travel = barRect.height - handle;
    if (travel <= 0) return 0;
    // Half the handle is taken off so its centre lands under the finger; a handle filling the bar
    // has already returned 0, avoiding a division by zero.
    return clamp01((y - barRect.y - handle * 0.5f) / travel);
}

}  // namespace vx
