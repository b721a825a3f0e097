/*
 * Draws a fully transparent button over the current screen size in each GUI call and ignores its
 * result.
 */
#include "consent/GuiInputBlocker.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"

namespace VorlaneConsent {

void GuiInputBlocker::onGui() {
    vx::Gui& gui = world().gui();
    gui.depth = depth;
    gui.color = {1, 1, 1, 0};
    gui.button({0, 0, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())}, "");
}

}  // namespace VorlaneConsent
