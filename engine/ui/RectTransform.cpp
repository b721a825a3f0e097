/*
 * Resolves anchors, pivot and size into a rectangle, and offers setters that derive those values
 * from margins or a point.
 */
#include "engine/ui/RectTransform.h"

namespace vx {

Rect RectTransform::computeRect(Rect parent) const {
    float left = parent.x + anchorMin.x * parent.width;
    float right = parent.x + anchorMax.x * parent.width;
    float top = parent.y + anchorMin.y * parent.height;
    float bottom = parent.y + anchorMax.y * parent.height;
    float width = right - left + sizeDelta.x;
    float height = bottom - top + sizeDelta.y;
    // The pivot is placed first and the top-left corner is stepped back from it, so a size change
    // grows around the pivot.
    float pivotX = left + (right - left) * pivot.x + anchoredPosition.x;
    float pivotY = top + (bottom - top) * pivot.y + anchoredPosition.y;
    return {pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
}

void RectTransform::setStretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With margins 10 and 30 in a 200 wide parent, the width is 160 and the pivot 90, so the box
    // spans 10 to 170.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

void RectTransform::setPinned(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

}  // namespace vx
