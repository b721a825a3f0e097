/*
 * Runs the social-network dialog from the moment socialActive is set until it is cleared. update
 * does the one-time opening work and watches the Back key, while onGui draws the picture and acts
 * on its touch areas. Choosing a page or more apps ends the dialog at once through close(); cancel
 * and Back release its holds first and clear the flags a moment later in doSocialActive. fistTime
 * is true once the opening work is done and must be cleared on closing, or the next opening would
 * skip it.
 */
#include "promo/socialNetworks.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/Analytics.h"
#include "promo/MoreAppsRedirect.h"
#include "promo/SocialLinks.h"
#include "shell/ScreenReport.h"
#include "web/ServerHosts.h"

namespace vx {

// Null both when the object is not found and when it lacks this component.
socialNetworks* socialNetworks::find(World& world) {
    SceneObject* object = world.find(kObjectName);
    return object ? object->getComponent<socialNetworks>() : nullptr;
}

void socialNetworks::awake() {
    const Platform& p = world().platform();
    sWidth = static_cast<float>(p.screenWidth);
    sHeigth = static_cast<float>(p.screenHeight);
    placingx = sWidth / 2;
    placingy = sHeigth / 2;
    // A square screen counts as portrait.
    imageSize = sWidth > sHeigth ? imageSizeLandscape : imageSizePortrait;
}

void socialNetworks::start() { createImage(); }

void socialNetworks::createImage() {
    layout();
    // Without a picture there is no size to divide by, so both proportions keep their last values.
    if (!imageBackground) return;
    myProportionheight = sHeigth / static_cast<float>(imageBackground->height());
    myProportionwidth = sWidth / static_cast<float>(imageBackground->width());
}

void socialNetworks::update() {
    if (!socialActive) return;
    // Runs in the first update after opening, so the blocker is built and the screen reported once
    // per opening.
    if (!fistTime) {
        if (rayban) buildBlocker();
        if (timeFreeze) setTimeFreeze = true;
        fistTime = true;
        ScreenReport::of(world()).shown(kScreen);
    }
    if (world().input().getKeyUp(Key::Escape)) {
        resumeAgain();
        startTask(doSocialActive());
    }
    faceCamera();
}

void socialNetworks::onGui() {
    if (!socialActive) return;
    createImage();
    Gui& gui = drawDialog(imageBackground);
    const bool facebook = gui.button(area(8, 7, 80, 56), "facebook");
    const bool twitter = gui.button(area(88, 7, 80, 56), "twitter");
    const bool youtube = gui.button(area(8, 68, 80, 56), "youtube");
    const bool more = gui.button(area(88, 68, 80, 56), "more");
    const bool cancel = gui.button(area(168, 68, 81, 56), "cancel");
    const SocialLinks& links = SocialLinks::of(world());
    // One pass acts on one button at most, the first hit in this order.
    if (facebook) {
        openPage(links.facebookPageUrl, "facebook");
    } else if (twitter) {
        openPage(links.twitterPageUrl, "twitter");
    } else if (youtube) {
        // The null value makes openPage skip the analytics event.
        openPage(links.youtubeChannelUrl, nullptr);
    } else if (more) {
        close();
        if (auto* analytics = world().system<Analytics>()) analytics->logEvent("socialnetwork", "socialnetwork", "more");
        startTask(getRedirect(VorlaneWeb::ServerHosts::of(world()).androidAdServer +
                              "/android/ad/quit/more_apps.pl?socialnetworks"));
    } else if (cancel) {
        resumeAgain();
        startTask(doSocialActive());
    } else {
        // Reached only when no button was hit, so a pass that has just released the dialog's holds
        // does not take them again.
        freeze();
    }
}

void socialNetworks::openPage(const std::string& url, const char* analyticsValue) {
    // Closing comes first, so the time scale and the UI are given back before the platform is
    // asked to leave for the page.
    close();
    if (analyticsValue)
        if (auto* analytics = world().system<Analytics>()) analytics->logEvent("socialnetwork", "socialnetwork", analyticsValue);
    world().platform().openUrl(url);
}

// The immediate way out: holds, both flags and the screen report are settled in one call, with no
// wait as in doSocialActive.
void socialNetworks::close() {
    resumeAgain();
    socialActive = false;
    fistTime = false;
    ScreenReport::of(world()).closed(kScreen);
}

void socialNetworks::resumeAgain() { release(); }

Task socialNetworks::doSocialActive() {
    co_await seconds(0.02);
    socialActive = false;
    fistTime = false;
    ScreenReport::of(world()).closed(kScreen);
}

Task socialNetworks::getRedirect(std::string url) {
    return moreAppsRedirect(world(), std::move(url), "more apps (social networks)");
}

// A dialog switched off while open (its object hidden, its scene unloaded) gives back the
// time scale, the blocker and the UI it held, so nothing stays frozen behind it.
void socialNetworks::onDisable() {
    // A dialog that is already closed is skipped, so its closing is not reported a second time.
    if (socialActive) close();
}

}  // namespace vx
