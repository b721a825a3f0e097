/*
 * Settles the ad unit at awake, since unitForNewView hands out adxPublisherId as it then stands,
 * and paints a full-width strip behind the banner view.
 */
#include "ads/banner/VorlaneAdxAdapter.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace vx {

namespace {
constexpr const char* kMissingId = "NO PUBLISHER ID FOR ADX BANNER FOUND!!!! - Setting id to standard id.";
}

void VorlaneAdxAdapter::awake() {
    const bool editor = world().platform().isEditor();
    if (adxPublisherId.empty()) {
        if (editor) world().log().warning(kMissingId);
        adxPublisherId = kDefaultUnit;
    }
    if (adxPublisherIdIOS.empty()) {
        if (editor) world().log().warning(kMissingId);
        adxPublisherIdIOS = kDefaultUnitIOS;
    }
    // Order matters: the iOS id replaces the general one, then the test unit replaces either.
    if (world().platform().runtimePlatform == RuntimePlatform::IPhonePlayer) adxPublisherId = adxPublisherIdIOS;
    if (testAdx) adxPublisherId = kTestUnit;
}

sdk::AdRequest VorlaneAdxAdapter::testRequest() const {
    return sdk::AdRequestBuilder().addExtra("color_bg", "FF0000").build();
}

void VorlaneAdxAdapter::drawBackground(float markerY) {
    if (!background || !bannerView) return;
    Gui& gui = world().gui();
    const float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
    const Vec2 size = bannerView->pixelSize();
    if (size.x <= 0 || size.y <= 0) return;
    // The scale fits the banner's width to the screen's short side in both orientations: a 960x150
    // view gives 1.125 on 1080x1920 and on 1920x1080, so the strip is 168.75 pixels high each
    // time.
    const float scale = h > w ? std::min(h / size.y, w / size.x) : std::min(h / size.x, w / size.y);
    const float strip = scale * size.y;
    const bool bottom = markerY > 0;
    gui.color = Color::white();
    gui.drawTexture({0, bottom ? h - strip : 0, w, strip}, background);
}

}  // namespace vx
