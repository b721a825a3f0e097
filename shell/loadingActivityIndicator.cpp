/*
 * Runs the loading spinner as a small state machine stepped once per update. update() turns the
 * world's loading state and timerRunning into ObjectActive and the countdown ObjectActiveTimer,
 * and onGui() uses those two to decide whether to draw. loadingTimer() feeds the same path by
 * holding timerRunning for a while.
 */
#include "shell/loadingActivityIndicator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ads/banner/VorlaneAdsManager.h"
#include "engine/core/World.h"

namespace vx {

loadingActivityIndicator* loadingActivityIndicator::find(World& world) {
    SceneObject* object = world.find(kObjectName);
    return object ? object->getComponent<loadingActivityIndicator>() : nullptr;
}

void loadingActivityIndicator::awake() {
    std::vector<loadingActivityIndicator*> all;
    world().findObjectsOfType(all);
    if (all.size() > 1) {
        world().destroy(&object());
        // Leaves before the keep-alive call, so a duplicate is not carried into the next scene.
        return;
    }
    if (keepAcrossScenes) world().dontDestroyOnLoad(object());
}

void loadingActivityIndicator::loadingTimer(double seconds) { startTask(timedShow(seconds)); }

Task loadingActivityIndicator::timedShow(double seconds) {
    timerRunning = true;
    // The parameter hides the function of the same name, hence the vx:: qualifier.
    co_await vx::seconds(seconds);
    timerRunning = false;
}

void loadingActivityIndicator::update() {
    bool& dontShowBanner = VorlaneAdsManager::dontShowBannerLoading(world());
    const bool loading = world().isLoadingScene();
    if (loading || timerRunning) {
        // Raised only on the change from hidden to shown.
        if (!ObjectActive) dontShowBanner = true;
        ObjectActive = true;
        ObjectActiveTimer = 4;
    } else if (ObjectActiveTimer <= 3) {
        // After a load the timer goes from 4 to 3 in the first frame, to 1 in the second (this
        // decrement and the one below), and reaches 0 here in the third, which hides the spinner.
        // When idle it keeps cycling, clearing the banner flag every second frame.
        if (--ObjectActiveTimer <= 0) {
            dontShowBanner = false;
            ObjectActiveTimer = 4;
            ObjectActive = false;
        }
    }
    if (!loading) --ObjectActiveTimer;
    // Must follow the block above, which switches ObjectActive on during a load. From 4, timeCount
    // gives 3, 2 and 1 as forced-off frames; the fourth resets it.
    if (timeOut) {
        if (--timeCount >= 1) {
            ObjectActive = false;
        } else {
            timeCount = 4;
            timeOut = false;
        }
    }
}

void loadingActivityIndicator::onGui() {
    if (!ObjectActive || ObjectActiveTimer < 0) return;
    Gui& gui = world().gui();
    const float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
    // Largest scale at which the image fits the screen: 540x480 on 1080x1920 gives min(4, 2) = 2.
    // The spinner below is a fifth of that fit, 216x192.
    if (loadImage && loadImage->width() > 0 && loadImage->height() > 0)
        myProportion = std::min(h / static_cast<float>(loadImage->height()), w / static_cast<float>(loadImage->width()));
    const float now = world().time().realtimeSinceStartup();
    if (now > savedTime) {
        rotAngle += 30;
        // Twelve steps make a turn: 330 + 30 wraps to 0.
        if (rotAngle >= 360) rotAngle = 0;
        savedTime = now + 0.1f;
    }
    gui.depth = setToFront;
    if (fullScreenBackground && backgroundTexture) gui.drawTexture({0, 0, w, h}, backgroundTexture);
    if (!myFont.empty()) {
        // Changes a copy, leaving the skin's label style alone.
        GuiStyle style = gui.skin.label;
        style.fontSize = static_cast<int>(std::floor(myProportion * 7));
        style.textColor = Color::white();
        gui.label({w / 2 - 20 * myProportion, h / 2 + 18 * myProportion, 300 * myProportion, 160 * myProportion},
                  "LOADING ...", style);
    }
    if (!loadImage) return;
    const float sw = static_cast<float>(loadImage->width()) * myProportion / 5;
    const float sh = static_cast<float>(loadImage->height()) * myProportion / 5;
    const Rect spinner{w / 2 - sw / 2, h / 2 - sh / 2, sw, sh};
    if (!fullScreenBackground && backgroundTexture) gui.drawTexture(spinner, backgroundTexture);
    const Affine2 saved = gui.matrix;
    gui.rotateAroundPivot(rotAngle, {static_cast<float>(gui.screenWidth() / 2), static_cast<float>(gui.screenHeight() / 2)});
    gui.drawTexture(spinner, loadImage);
    // Without this, later GUI drawing would be turned as well.
    gui.matrix = saved;
}

}  // namespace vx
