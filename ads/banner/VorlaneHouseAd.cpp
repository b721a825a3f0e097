/*
 * Shows one of the shipped banner pictures, with its link taken from the same index of a parallel
 * list. ShowAd and RefreshAd both make a new pick, which onGui draws until RemoveAd clears the
 * show flag; a changed screen size makes onGui pick again.
 */
#include "ads/banner/VorlaneHouseAd.h"

#include "ads/banner/BannerTrace.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/random/Random.h"

namespace vx {

void VorlaneHouseAd::trace(std::string_view text) {
    if (debug) bannerTrace(world(), {printDebugLog, printDebugStreamer}, kTracePrefix, text);
}

void VorlaneHouseAd::awake() {
    houseAdBanner = bannerAndroid;
    houseAdBannerLink = bannerAndroidLink;
}

void VorlaneHouseAd::start() {
    if (testBannerOnStart) {
        trace("Force Create Banner on Start.");
        createBanner();
    }
    if (!houseAdBanner.empty() && houseAdBanner.front()) {
        imageWidth = static_cast<float>(houseAdBanner.front()->width());
        imageHeight = static_cast<float>(houseAdBanner.front()->height());
    }
}

void VorlaneHouseAd::createBanner() {
    // Without pictures there is nothing to show; the banner stays off.
    if (houseAdBanner.empty()) return;
    const int index = world().random().range(0, static_cast<int>(houseAdBanner.size()));
    singleHouseAdBanner = houseAdBanner[static_cast<size_t>(index)];
    // The link list may be shorter than the picture list: with three pictures and two links, index
    // 2 gets an empty link, and a click on it opens nothing.
    singleHouseAdBannerLink = index < static_cast<int>(houseAdBannerLink.size()) ? houseAdBannerLink[static_cast<size_t>(index)] : "";
    // The size is taken just once, here or in start(); later picks keep it even if their pictures
    // measure differently.
    if (imageWidth <= 0 && singleHouseAdBanner) {
        imageWidth = static_cast<float>(singleHouseAdBanner->width());
        imageHeight = static_cast<float>(singleHouseAdBanner->height());
    }
    layOut(placement, bannerWidth, bannerHeight);
    showHouseAdBanner = true;
    // Feeds bannerSerial, so each pick counts as a new banner, even if the same picture comes up
    // twice.
    ++picks_;
    trace("show " + singleHouseAdBannerLink);
}

// Other text, "nobanner" included, keeps the placement. A new one reaches the screen with the next
// onGui, which passes it as the anchor.
void VorlaneHouseAd::SetPosition(std::string_view position) {
    if (position == "top") placement = kMiddleTop;
    else if (position == "bottom") placement = kMiddleBottom;
}

void VorlaneHouseAd::onGui() {
    if (!showHouseAdBanner) return;
    const Platform& platform = world().platform();
    // A rotation: a new pick for the new screen.
    if (static_cast<float>(platform.screenWidth) != sWidth || static_cast<float>(platform.screenHeight) != sHeigth) createBanner();
    Drawing d;
    d.marker = "vha";
    d.anchor = placement;
    d.width = bannerWidth;
    d.height = bannerHeight;
    d.image = singleHouseAdBanner;
    d.depth = kDepth;
    if (drawBanner(d) && !singleHouseAdBannerLink.empty()) world().platform().openUrl(storeDetailsWebPrefix + singleHouseAdBannerLink);
}

}  // namespace vx
