#pragma once
// A screen-space overlay: the root of a tree of UI elements that covers the whole screen.
// Canvases draw in ascending sortingOrder (creation order breaks ties), so the highest order is
// in front and is asked first for touches. A canvas takes touches only while its object has an
// enabled UiInputReceiver and the world has a current UiInputDispatcher.
// A canvas inside another canvas's tree is drawn as part of that tree. A root canvas marked
// overGui is drawn after the immediate-mode GUI, over it: a screen that opens above a scene
// whose own screens are GUI calls.
#include "engine/core/Component.h"

namespace vx {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overGui = false;

    // Pixels per canvas unit (from a CanvasScaler on the same object, else 1).
    float scaleFactor(int screenWidth, int screenHeight) const;
    // True when no ancestor holds a Canvas.
    bool isRootCanvas() const;
};

}  // namespace vx
