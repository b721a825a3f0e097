/*
 * Drives the Windows host's banner through events that receive this adapter and can read its ids,
 * size and alignment. The fields therefore have to be set before an event is raised. Failures come
 * back through ErrorReceived, which update turns into the error state that CheckAd reports.
 */
#include "ads/banner/VorlaneWindowsPhoneAdapter.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace vx {

std::string VorlaneWindowsPhoneAdapter::alignementText(placementEnum alignment) {
    switch (alignment) {
        case placementEnum::bot: return "bot";
        case placementEnum::top: return "top";
        case placementEnum::right: return "right";
        case placementEnum::left: return "left";
    }
    // Reached for a value outside the four named ones, which then counts as top.
    return "top";
}

void VorlaneWindowsPhoneAdapter::start() {
    alignement = alignementText(adAlignement);
    displayAdsEvent(*this);
    hideAdsEvent(*this);
    auto fill = [&](std::string& id, const char* fallback, const char* warning) {
        // An id that is already set is kept, without a warning.
        if (!id.empty()) return;
        world().log().warning(warning);
        id = fallback;
    };
    fill(wpAdUnitIdPhone, "vx-wp-unit-phone", "NO Ad-Unit-ID FOR Windows Ads on Windows Phone FOUND!!!! - Setting id to standard id.");
    fill(wpApplicationIdPhone, "vx-wp-app-phone",
         "NO Application-ID FOR Windows Ads on Windows Phone FOUND!!!! - Setting id to standard id.");
    fill(wpAdUnitIdWSA, "vx-wp-unit-wsa", "NO Ad-Unit-ID FOR Windows Ads on Windows WSA FOUND!!!! - Setting id to standard id.");
    fill(wpApplicationIdWSA, "vx-wp-app-wsa", "NO Application-ID FOR Windows Ads on Windows WSA FOUND!!!! - Setting id to standard id.");
    // Store players take the WSA ids and size, every other platform the phone set.
    if (isWindowsStorePlayer(world().platform().runtimePlatform)) {
        wpApplicationId = wpApplicationIdWSA;
        wpAdUnitId = wpAdUnitIdWSA;
        width = widthWSA;
        height = heightWSA;
    } else {
        wpApplicationId = wpApplicationIdPhone;
        wpAdUnitId = wpAdUnitIdPhone;
        width = widthPhone;
        height = heightPhone;
    }
    // Comes last so that the test ids replace whichever set was chosen; the size stays that of the
    // platform.
    if (test) {
        wpApplicationId = "vx-wp-test-app";
        wpAdUnitId = "vx-wp-test-unit";
    }
}

void VorlaneWindowsPhoneAdapter::update() {
    // A message is handled once: it is logged before the reset, and the error flag then keeps the
    // failure visible to CheckAd until the next show, refresh or removal.
    if (!ErrorReceived) return;
    if (_bannerCreated) hideAdsEvent(*this);
    if (DebugOn) world().log().log("VLWPHA - ErrorReceived with Windows Ads: " + *ErrorReceived);
    ErrorReceived.reset();
    error = true;
}

void VorlaneWindowsPhoneAdapter::onGui() {
    // Touches and keys steer the banner in test mode alone: three fingers hide it and two show it.
    if (!test) return;
    const Input& input = world().input();
    if (input.touchCount() == 3) hideAdsEvent(*this);
    if (input.touchCount() == 2) displayAdsEvent(*this);
    if (input.getKeyDown(Key::A)) displayAdsEvent(*this);
    if (input.getKeyDown(Key::Q)) hideAdsEvent(*this);
    if (input.getKeyDown(Key::C)) setIdEvent(*this);
    const std::pair<Key, const char*> arrows[] = {
        {Key::UpArrow, "top"}, {Key::DownArrow, "bot"}, {Key::RightArrow, "right"}, {Key::LeftArrow, "left"}};
    for (const auto& [key, text] : arrows)
        if (input.getKeyDown(key)) {
            alignement = text;
            changeAlignementEvent(*this);
        }
    // W wins if both keys go down together. Each press changes width and height by the same 10, so
    // 320x50 would become 330x60.
    const int step = input.getKeyDown(Key::W) ? 10 : input.getKeyDown(Key::S) ? -10 : 0;
    if (step != 0) {
        width += step;
        height += step;
        resizeAdsEvent(*this);
    }
}

void VorlaneWindowsPhoneAdapter::createBanner() {
    _bannerCreated = true;
    // The text is refreshed from adAlignement before the event, which also undoes an alignment
    // picked with the arrow keys in test mode.
    alignement = alignementText(adAlignement);
    changeAlignementEvent(*this);
    displayAdsEvent(*this);
    // Set without waiting for the host; a failure arrives later through ErrorReceived.
    adOK = true;
}

void VorlaneWindowsPhoneAdapter::ShowAd() {
    error = false;
    adOK = false;
    createBanner();
}

void VorlaneWindowsPhoneAdapter::RefreshAd() {
    error = false;
    adOK = _bannerCreated;
    createBanner();
}

void VorlaneWindowsPhoneAdapter::RemoveAd() {
    error = false;
    adOK = false;
    // _bannerCreated stays set after the first show, so later removals raise the hide event again,
    // while one before any show raises none.
    if (_bannerCreated) hideAdsEvent(*this);
}

std::string VorlaneWindowsPhoneAdapter::CheckAd() {
    // In the editor this answer comes before the error check, so not even a failure is reported
    // there.
    if (world().platform().isEditor()) return "adNotOK";
    if (error) return "error";
    return adOK ? "adOK" : "adNotOK";
}

void VorlaneWindowsPhoneAdapter::SetPosition(std::string_view position) {
    if (position == "top" || position == "bottom") {
        adAlignement = position == "top" ? placementEnum::top : placementEnum::bot;
        alignement = alignementText(adAlignement);
        // A banner that is up moves at once; otherwise the stored alignment waits for the next
        // createBanner.
        if (adOK && !error) {
            changeAlignementEvent(*this);
            displayAdsEvent(*this);
        }
    }
    // Runs for any text: a banner that was created but has since failed or been removed is kept
    // hidden.
    if ((error || !adOK) && _bannerCreated) hideAdsEvent(*this);
}

}  // namespace vx
