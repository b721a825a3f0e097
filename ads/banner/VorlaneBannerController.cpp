/*
 * Carries the scene's banner placement to the ads manager and its providers. Each scene change or
 * SetPlacement call runs apply, which first sends the position to the providers on the manager's
 * children, then sets the manager's flags and has it check the banner.
 */
#include "ads/banner/VorlaneBannerController.h"

#include "ads/banner/BannerProvider.h"
#include "ads/banner/VorlaneAdsManager.h"
#include "ads/banner/VorlaneBanner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "shell/GlobalVariables.h"

namespace vx {

void VorlaneBannerController::awake() {
    sceneChanged_ = world().activeSceneChanged.add([this](const SceneInfo&, const SceneInfo&) { apply(); });
    const GlobalVariables* global = GlobalVariables::find(world());
    // Applied once at awake; a later SetPlacement call can still replace it.
    if (global && global->familyApp && DeactivateOnFamilyApp) adPlacement = myPlacement::NoBanner;
}

// The handler captures this, so it must not stay connected once the controller is gone.
void VorlaneBannerController::onDestroy() { sceneChanged_.disconnect(); }

void VorlaneBannerController::SetPlacement(std::string_view adplace) {
    if (adplace == "top") adPlacement = myPlacement::Top;
    else if (adplace == "bottom") adPlacement = myPlacement::Bottom;
    else if (adplace == "nobanner") adPlacement = myPlacement::NoBanner;
    apply();
}

void VorlaneBannerController::apply() {
    SceneObject* managerObject = world().find(VorlaneAdsManager::kObjectName);
    VorlaneAdsManager* manager = managerObject ? managerObject->getComponent<VorlaneAdsManager>() : nullptr;
    // Without a manager the placement just stays in adPlacement, and the next scene change tries
    // again.
    if (!manager) return;
    const bool none = adPlacement == myPlacement::NoBanner;
    const std::string_view position = none ? "nobanner" : adPlacement == myPlacement::Top ? "top" : "bottom";
    // The downloaded house banner takes only real positions; the others hide on "nobanner".
    for (SceneObject* child : managerObject->children()) {
        std::vector<BannerProvider*> providers;
        child->getComponents(providers);
        for (BannerProvider* provider : providers)
            if (!none || !dynamic_cast<VorlaneBanner*>(provider)) provider->SetPosition(position);
    }
    if (none) {
        // Set before checkBanner so that the check already runs under the ban; levelNoAds changes
        // after it, so the check still meets the earlier value.
        manager->dontShowBannerNow = true;
        manager->showHouseAdBanner = false;
        manager->checkBanner();
        manager->levelNoAds = false;
        return;
    }
    manager->dontShowBannerNow = false;
    manager->showHouseAdBanner = false;
    manager->checkBanner();
}

}  // namespace vx
