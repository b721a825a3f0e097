#pragma once
// Keeps the immediate-mode GUI underneath a UI screen from taking its taps: while active it
// lays an invisible full-screen button in front of the GUI buttons of the scene (the game's
// title screen is one), so a tap on the screen starts nothing behind it.
#include "engine/core/Component.h"

namespace VorlaneConsent {

class GuiInputBlocker : public vx::Component {
public:
    int depth = -1000;

    void onGui() override;
};

}  // namespace VorlaneConsent
