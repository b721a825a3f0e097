#pragma once
// Keeps the immediate-mode GUI underneath a UI button from taking its tap: an invisible GUI
// button over the UI element's rectangle, in front of the game's own GUI (whose title screen is
// one full-screen button), so a tap on the UI button starts nothing behind it.
#include "engine/core/Component.h"

namespace vx::scenes {

class GuiTapShield : public Component {
public:
    int depth = -1000;

    void onGui() override;
};

}  // namespace vx::scenes
