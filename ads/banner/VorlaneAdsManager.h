#pragma once
// The banner manager on the scene object "VorlaneAdsManager". Its class-wide state belongs to
// one app run, so it lives in the World: every test world starts clean.
//
// dontShowBannerLoading: while set, no banner is loaded or shown. The loading indicator
// raises it while it covers the screen and clears it when it goes away. The manager's
// banners, adapters and placement are built on this class.
#include "engine/core/Component.h"
#include "shell/RunState.h"

namespace vx {

class VorlaneAdsManager : public Component {
public:
    struct ClassState {
        bool dontShowBannerLoading = false;
    };

    static bool& dontShowBannerLoading(World& world) { return runState<ClassState>(world).dontShowBannerLoading; }
};

}  // namespace vx
