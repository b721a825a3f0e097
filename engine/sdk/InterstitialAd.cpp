/*
 * Creates interstitials as shared objects and registers them with the world's MobileAds, which
 * moves their loads on.
 */
#include "engine/sdk/InterstitialAd.h"

#include "engine/sdk/MobileAds.h"

namespace vx::sdk {

std::shared_ptr<InterstitialAd> InterstitialAd::create(World& world, std::string unitId) {
    MobileAds& sdk = MobileAds::of(world);
    auto ad = std::make_shared<InterstitialAd>(sdk, std::move(unitId));
    sdk.track(ad);
    return ad;
}

}  // namespace vx::sdk
