#pragma once
// What the interstitials and the rewarded video of the mobile-ads stand-in share: the five
// events, a load against the ad network, the loaded test and show. The MobileAds system moves
// loads on and delivers events once per frame, on the main thread, before the updates; an
// advertisement that has been destroyed raises nothing more.
//
// States: idle -> loading -> loaded or (failed) idle; loaded -> showing (on screen) -> shown;
// any -> destroyed. A new load may start from any state but destroyed.
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/AdNetworkLoad.h"
#include "engine/sdk/AdRequest.h"
#include "engine/sdk/SdkEvent.h"

namespace vx::sdk {

class MobileAds;

struct FullScreenAdEvents {
    SdkEvent<> loaded;
    SdkEvent<const std::string&> failedToLoad;  // the failure message
    SdkEvent<> opening;
    SdkEvent<> closed;
    SdkEvent<> leavingApplication;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class Format { Interstitial, Rewarded };
    enum class State { Idle, Loading, Loaded, Showing, Shown, Destroyed };

    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    FullScreenAdEvents events;

    // True only when show() will put an advertisement on screen: one is loaded and no other
    // full-screen advertisement covers the app.
    bool isLoaded() const;
    // Puts the loaded advertisement on screen at the end of the frame; nothing otherwise.
    void show();

    State state() const { return state_; }
    Format format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    const std::optional<AdCreative>& creative() const { return creative_; }

protected:
    FullScreenAd(MobileAds& sdk, Format format, std::string unitId);
    void startLoad(const AdRequest& request);
    void markDestroyed();
    MobileAds* sdk() const { return sdk_; }
    void setUnitId(std::string unitId) { unitId_ = std::move(unitId); }

private:
    friend class MobileAds;
    // Called by MobileAds.
    bool pollLoad(double now);
    void detach() { sdk_ = nullptr; }

    MobileAds* sdk_;
    Format format_;
    std::string unitId_;
    State state_ = State::Idle;
    std::unique_ptr<AdNetworkLoad> load_;
    std::optional<AdCreative> creative_;
};

}  // namespace vx::sdk
