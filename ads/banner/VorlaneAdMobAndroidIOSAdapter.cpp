/*
 * Chooses the ad unit for the shared adapter's banner view and replaces its refresh. start() fills
 * empty ids with default units, so that views made later have a unit to load. The base class asks
 * unitForNewView() each time it creates a view, so a build id that becomes known late still counts
 * for the next one.
 */
#include "ads/banner/VorlaneAdMobAndroidIOSAdapter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "shell/GlobalVariables.h"

namespace vx {

void VorlaneAdMobAndroidIOSAdapter::start() {
    const bool editor = world().platform().isEditor();
    auto fill = [&](std::string& id, std::string_view fallback, const char* warning) {
        // An id that was set is kept. The warning appears only in the editor, but the fallback is
        // filled in everywhere.
        if (!id.empty()) return;
        if (editor) world().log().warning(warning);
        id = fallback;
    };
    fill(adMobPublisherId, kDefaultUnit, "NO PUBLISHER ID FOR ADMOB BANNER ANDROID FOUND!!!! - Setting id to standard id.");
    fill(adMobPublisherIdAmazon, kDefaultUnit,
         "NO PUBLISHER ID FOR ADMOB BANNER AMAZON ANDROID FOUND!!!! - Setting id to standard id.");
    fill(adMobPublisherIdSamsung, kDefaultUnit,
         "NO PUBLISHER ID FOR ADMOB BANNER SAMSUNG ANDROID FOUND!!!! - Setting id to standard id.");
    fill(adMobPublisherIdHuawei, kDefaultUnit,
         "NO PUBLISHER ID FOR ADMOB BANNER HUAWEI ANDROID FOUND!!!! - Setting id to standard id.");
    fill(adMobPublisherIdIOS, kDefaultUnitIOS, "NO PUBLISHER ID FOR ADMOB BANNER IOS FOUND!!!! - Setting id to standard id.");
}

std::string VorlaneAdMobAndroidIOSAdapter::unitForNewView() {
    // The store build ids play no part on iOS, which has a single unit.
    if (world().platform().runtimePlatform == RuntimePlatform::IPhonePlayer) return adMobPublisherIdIOS;
    std::string unit = adMobPublisherId;
    const SceneObject* globalObject = world().find(GlobalVariables::kObjectName);
    if (const GlobalVariables* global = globalObject ? globalObject->getComponent<GlobalVariables>() : nullptr) {
        const std::string& build = global->global_app_build_id;
        if (build == "amazon" && !adMobPublisherIdAmazon.empty()) unit = adMobPublisherIdAmazon;
        if (build == "samsung" && !adMobPublisherIdSamsung.empty()) unit = adMobPublisherIdSamsung;
        if (build == "huawei" && !adMobPublisherIdHuawei.empty()) unit = adMobPublisherIdHuawei;
    }
    // Covers a view created before start() has filled the ids, when the general unit can still be
    // empty.
    return unit.empty() ? std::string(kDefaultUnit) : unit;
}

sdk::AdRequest VorlaneAdMobAndroidIOSAdapter::testRequest() const {
    return sdk::AdRequestBuilder().addTestDevice(std::string(kTestDevice)).build();
}

// No load follows when a view exists, so no loaded event would set adOK and it is set here;
// bannerSerial() stays the same. Without a view the banner is created as in the base class, and
// adOK waits for the SDK.
void VorlaneAdMobAndroidIOSAdapter::RefreshAd() {
    error = false;
    const RuntimePlatform p = world().platform().runtimePlatform;
    if (_bannerCreated && bannerView && (p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer)) {
        adOK = true;
        bannerView->show();
    } else {
        adOK = false;
        createBanner();
    }
}

}  // namespace vx
