/*
 * Builds the banner object tree in one world.build() call: a root that carries the manager and one
 * child for each provider, with switches and pictures taken from the setup. The child names
 * matter, because the manager's awake() finds each provider by the child's name and its component
 * type. The root is handed back to the caller.
 */
#include "ads/banner/BannerObjects.h"

#include "ads/banner/VorlaneAdMobAndroidIOSAdapter.h"
#include "ads/banner/VorlaneAdsManager.h"
#include "ads/banner/VorlaneAdxAdapter.h"
#include "ads/banner/VorlaneBanner.h"
#include "ads/banner/VorlaneHouseAd.h"
#include "ads/banner/VorlaneWindowsPhoneAdapter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace vx {

SceneObject& addBannerObjects(World& world, const BannerObjectsSetup& setup) {
    SceneObject* made = nullptr;
    world.build([&] {
        SceneObject& root = world.createObject(std::string(VorlaneAdsManager::kObjectName));
        auto child = [&](std::string_view name) -> SceneObject& { return world.createObject(std::string(name), &root); };
        child(VorlaneAdMobAndroidIOSAdapter::kObjectName).addComponent<VorlaneAdMobAndroidIOSAdapter>().printDebugs = setup.debug;
        child(VorlaneAdxAdapter::kObjectName).addComponent<VorlaneAdxAdapter>().printDebug = setup.debug;
        auto& downloaded = child(VorlaneBanner::kObjectName).addComponent<VorlaneBanner>();
        downloaded.MiddleBottom = true;
        downloaded.printDebug = setup.debug;
        auto& house = child(VorlaneHouseAd::kObjectName).addComponent<VorlaneHouseAd>();
        house.bannerAndroid = setup.housePictures;
        house.bannerAndroidLink = setup.houseLinks;
        house.debug = house.printDebugLog = house.printDebugStreamer = setup.debug;
        auto& windows = child(VorlaneWindowsPhoneAdapter::kObjectName).addComponent<VorlaneWindowsPhoneAdapter>();
        windows.wpApplicationIdPhone = "vx-wp-app-phone";
        windows.wpAdUnitIdPhone = "vx-wp-unit-phone";
        windows.wpApplicationIdWSA = "vx-wp-app-wsa";
        windows.wpAdUnitIdWSA = "vx-wp-unit-wsa";
        // The manager is added last, when the children that its awake() searches for are already
        // in place.
        auto& manager = root.addComponent<VorlaneAdsManager>();
        manager.dontShowBannerOnLevel = setup.dontShowBannerOnLevel;
        // The manager's trace() needs debug and at least one of the two print switches, so one
        // setting drives all three.
        manager.debug = manager.printDebugLog = manager.printDebugStreamer = setup.debug;
        made = &root;
    });
    // made is set inside the callback, so this relies on build() having run it before returning.
    return *made;
}

}  // namespace vx
