#pragma once
// Stacks the active children of its object from the top down: each child keeps its own height
// (its RectTransform's sizeDelta.y), spans the width inside the padding and sits spacing below
// the one before. The layout owns its children's anchors, pivot and position. With fitHeight
// the object's own height becomes the height of the stack (for the content of a scroll view;
// the object's vertical anchors must then be equal).
#include "engine/core/Component.h"

namespace vx {

struct UiPadding {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class UiVerticalLayout : public Component {
public:
    UiPadding padding;
    float spacing = 0;
    bool fitHeight = false;

    // Total height of the stack in canvas units.
    float stackHeight() const;
    // Places the children (and with fitHeight sets the own height); the UI system calls it
    // before laying out the children.
    void arrange();
};

}  // namespace vx
