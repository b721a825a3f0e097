/*
 * Waits until the in-house page can be closed, lets lookSeconds pass and then taps its close
 * button, with pointer-down and pointer-up sent in separate updates. As soon as the page is not
 * closable, the timer and the tap counter start over, so a later page gets a tap of its own.
 */
#include "ads/player/AdAutopilot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/MobileAds.h"
#include "engine/time/Time.h"
#include "house/vorlaneInterstitial.h"

namespace vx {

void AdAutopilot::awake() { sdk::MobileAds::of(world()).settings.viewerAutopilot = true; }

void AdAutopilot::update() {
    const vorlaneInterstitial* page = object().getComponentInChildren<vorlaneInterstitial>();
    const bool closable = page && page->readyToShow && page->savedTime == vorlaneInterstitial::kFlyInOver;
    const float now = world().time().realtimeSinceStartup();
    if (!closable) {
        pageUpSince_ = -1;
        press_ = 0;
        return;
    }
    if (pageUpSince_ < 0) pageUpSince_ = now;
    if (now < pageUpSince_ + lookSeconds || press_ >= 2) return;
    // The middle of the close button in the top-right corner, in touch pixels (y upwards).
    const Platform& platform = world().platform();
    // With myProportion 2 the half is 60, so on a 1080 by 1920 screen the tap lands at (1020,
    // 1860).
    const float half = page->myProportion * 30;
    const Vec2 touch{static_cast<float>(platform.screenWidth) - half, static_cast<float>(platform.screenHeight) - half};
    if (press_ == 0) world().input().pointerDown(0, touch);
    else world().input().pointerUp(0, touch);
    ++press_;
}

}  // namespace vx
