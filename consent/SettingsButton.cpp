/*
 * Draws an immediate-mode button during each GUI pass and passes a click on to the settings screen
 * it refers to.
 */
#include "consent/SettingsButton.h"

#include <algorithm>

#include "consent/VLGDPRSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"

namespace VorlaneConsent {

vx::Rect SettingsButton::place() const {
    const vx::Platform& platform = world().platform();
    // At 1920 by 1080 the shorter side gives a unit of 1 and a 130 pixel button; at 1280 by 720 it
    // is about 87 pixels.
    const float unit = static_cast<float>(std::min(platform.screenWidth, platform.screenHeight)) / 1080.0f;
    return {30 * unit, 30 * unit, 130 * unit, 130 * unit};
}

void SettingsButton::onGui() {
    if (!settings || (visible && !visible())) return;
    // An active background means the settings screen is already open.
    if (settings->backgroundPanel && settings->backgroundPanel->activeInHierarchy()) return;
    vx::Gui& gui = world().gui();
    gui.depth = depth;
    vx::GuiStyle plain = gui.skin.button;
    plain.backgroundColor = {0, 0, 0, 0};
    const bool clicked = icon ? gui.button(place(), icon, plain) : gui.button(place(), "SETTINGS");
    if (clicked) settings->activateSettings();
}

}  // namespace VorlaneConsent
