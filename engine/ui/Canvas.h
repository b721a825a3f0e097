#pragma once
// A screen-space overlay: the root of a tree of UI elements that covers the whole screen.
// Canvases draw in ascending sortingOrder (creation order breaks ties), so the highest order is
// in front and is asked first for touches. A canvas takes touches only while its object has an
// enabled UiInputReceiver and the world has a current UiInputDispatcher.
// A canvas inside another canvas's tree is drawn as part of that tree. The UI layer is drawn
// before the immediate-mode GUI, except the canvases marked inFrontOfGui, drawn after it.
#include "engine/core/Component.h"

namespace vx {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    // Drawn after the immediate-mode GUI, in front of it: a dialog that must cover a screen the
    // GUI draws (the game's title) sets it. Touch routing does not change.
    bool inFrontOfGui = false;

    // Pixels per canvas unit (from a CanvasScaler on the same object, else 1).
    float scaleFactor(int screenWidth, int screenHeight) const;
    // True when no ancestor holds a Canvas.
    bool isRootCanvas() const;
};

}  // namespace vx
