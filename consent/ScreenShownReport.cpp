#include "consent/ScreenShownReport.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "shell/ScreenReport.h"

namespace VorlaneConsent {

void ScreenShownReport::awake() { madeInFrame_ = world().time().frameCount(); }

void ScreenShownReport::start() { vx::ScreenReport::of(world()).shown(screen); }

void ScreenShownReport::onEnable() {
    if (world().time().frameCount() > madeInFrame_) vx::ScreenReport::of(world()).shown(screen);
}

void ScreenShownReport::onDisable() { vx::ScreenReport::of(world()).closed(screen); }

}  // namespace VorlaneConsent
