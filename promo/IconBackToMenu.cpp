/*
 * Draws a clickable icon in each GUI pass and loads the scene HomeLevelNumber when it is pressed;
 * start() sets the scale GUIsF and onGui() the factors that iconRect() reads.
 */
#include "promo/IconBackToMenu.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"

namespace vx {

void IconBackToMenu::start() {
    const int width = world().platform().screenWidth;
    sWidth = static_cast<float>(width);
    halfwidth = static_cast<float>(width / 2 - 10);
    guiRatio = sWidth / 1920;
    GUIsF = {guiRatio, guiRatio, 1};
}

// At a screen width of 960, GUIsF.x is 0.5 and halfwidth 470, so x is 470 + 850 * 0.5 = 895, y is
// 105 and the side 61.
Rect IconBackToMenu::iconRect() const {
    return {halfwidth + static_cast<float>(xFactor) * GUIsF.x, static_cast<float>(yFactor) * GUIsF.y, GUIsF.x * 122,
            GUIsF.y * 122};
}

void IconBackToMenu::onGui() {
    const int width = world().platform().screenWidth;
    sWidth = static_cast<float>(width);
    guiRatio = sWidth / 1920;
    yFactor = yFactor_Android;
    xFactor = xFactor_Android;
    halfwidth = static_cast<float>(width / 2 - 10);
    if (world().gui().button(iconRect(), backtomenuTexture, guiSkin.button)) world().loadScene(HomeLevelNumber);
}

}  // namespace vx
