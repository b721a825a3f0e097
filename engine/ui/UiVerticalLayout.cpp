/*
 * Stacks children by rewriting their RectTransforms, with arrange() and stackHeight() skipping the
 * same children so that the fitted height matches the places given.
 */
#include "engine/ui/UiVerticalLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace vx {

float UiVerticalLayout::stackHeight() const {
    float height = padding.top + padding.bottom;
    int placed = 0;
    for (const SceneObject* child : object().children()) {
        const RectTransform* rt = child->activeSelf() ? child->getComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        height += rt->sizeDelta.y;
        ++placed;
    }
    // Spacing counts only between children: three of height 40 with spacing 10 and padding 5 above
    // and below give 10 + 120 + 20 = 150.
    if (placed > 1) height += spacing * static_cast<float>(placed - 1);
    return height;
}

void UiVerticalLayout::arrange() {
    float y = padding.top;
    for (SceneObject* child : object().children()) {
        RectTransform* rt = child->activeSelf() ? child->getComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 0};
        rt->pivot = {0.5f, 0};
        // With the anchors spanning the parent, left 10 and right 30 make the child 40 narrower
        // and shift its centre by -10, so it starts at 10.
        rt->sizeDelta.x = -(padding.left + padding.right);
        rt->anchoredPosition = {(padding.left - padding.right) * 0.5f, y};
        y += rt->sizeDelta.y + spacing;
    }
    if (!fitHeight) return;
    if (RectTransform* own = object().getComponent<RectTransform>()) own->sizeDelta.y = stackHeight();
}

}  // namespace vx
