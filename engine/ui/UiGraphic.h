#pragma once
// The base of everything a canvas draws (text, images). draw() emits commands for the
// element's rectangle into the UI system's display list.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/gfx/GuiDisplayList.h"

namespace vx {

class TextEngine;

struct UiDrawContext {
    GuiDisplayList& list;
    Rect rect;               // the element, screen pixels
    Rect clip;               // screen-space clip (viewports of enclosing scroll views)
    float scale = 1;         // pixels per canvas unit
    TextEngine* text = nullptr;  // for measuring; null when no fonts are available
};

class UiGraphic : public Component {
public:
    Color color = Color::white();
    // Takes touches: a hit on it goes to the nearest control on its object or above, and it
    // hides whatever lies behind it from touches.
    bool raycastTarget = true;
    // The state colour of a button that targets this graphic (pressed, disabled), set by it.
    Color stateTint = Color::white();

    virtual void draw(UiDrawContext& context) = 0;

protected:
    // A command with the element's clip and the colour times the state tint already set.
    GuiCommand& push(UiDrawContext& context, GuiCommandKind kind, Rect rect, const char* source) const;
};

}  // namespace vx
