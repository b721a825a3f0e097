#pragma once
// The one rewarded video of the mobile-ads stand-in, shared by the whole app: the five events
// of every full-screen advertisement and "rewarded", which comes when the viewer has watched the
// video to its end. The ad unit goes with each load. There is no destroy: the instance lives as
// long as the app.
#include <string>

#include "engine/sdk/FullScreenAd.h"

namespace vx {
class World;
}

namespace vx::sdk {

class RewardBasedVideoAd final : public FullScreenAd {
public:
    static RewardBasedVideoAd& Instance(World& world);

    SdkEvent<> rewarded;

    void loadAd(const AdRequest& request, std::string unitId) {
        setUnitId(std::move(unitId));
        startLoad(request);
    }

    explicit RewardBasedVideoAd(MobileAds& sdk) : FullScreenAd(sdk, Format::Rewarded, {}) {}
};

}  // namespace vx::sdk
