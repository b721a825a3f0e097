#pragma once
// A full-screen interstitial of the mobile-ads stand-in, made for one ad unit.
//
//   auto ad = sdk::InterstitialAd::create(world, unitId);
//   ad->events.loaded.add(lifeToken(), [] { ... });
//   ad->loadAd(request);   ...   if (ad->isLoaded()) ad->show();   ...   ad->destroy();
#include <memory>
#include <string>

#include "engine/sdk/FullScreenAd.h"

namespace vx {
class World;
}

namespace vx::sdk {

class InterstitialAd final : public FullScreenAd {
public:
    static std::shared_ptr<InterstitialAd> create(World& world, std::string unitId);

    void loadAd(const AdRequest& request) { startLoad(request); }
    // Cancels a running load and silences the object for good.
    void destroy() { markDestroyed(); }

    InterstitialAd(MobileAds& sdk, std::string unitId) : FullScreenAd(sdk, Format::Interstitial, std::move(unitId)) {}
};

}  // namespace vx::sdk
