#include "consent/ScreenShownReport.h"

#include "shell/ScreenReport.h"

namespace VorlaneConsent {

// Reporting starts with the first frame, so an object that is shown and hidden again while
// its scene is being set up never counts as a screen.
void ScreenShownReport::start() {
    started_ = true;
    vx::ScreenReport::of(world()).shown(screen);
}

void ScreenShownReport::onEnable() {
    if (started_) vx::ScreenReport::of(world()).shown(screen);
}

void ScreenShownReport::onDisable() {
    if (started_) vx::ScreenReport::of(world()).closed(screen);
}

}  // namespace VorlaneConsent
