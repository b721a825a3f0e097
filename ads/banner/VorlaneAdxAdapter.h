#pragma once
// The ad-exchange banner (provider code 7) on the child "AdxBanner" of "VorlaneAdsManager": a
// banner view of the mobile-ads SDK on the ad-exchange units, with a background strip drawn
// behind it. See SdkBannerAdapter for the contract and the view's life.
#include <string>

#include "ads/banner/SdkBannerAdapter.h"
#include "engine/gfx/Texture.h"

namespace vx {

class VorlaneAdxAdapter : public SdkBannerAdapter {
public:
    static constexpr std::string_view kObjectName = "AdxBanner";
    static constexpr std::string_view kDefaultUnit = "vxads-unit/adx-banner/default";
    static constexpr std::string_view kDefaultUnitIOS = "vxads-unit/adx-banner/ios";
    static constexpr std::string_view kTestUnit = "vxads-unit/adx/test";

    std::string adxPublisherId;
    std::string adxPublisherIdIOS;
    bool printDebug = false;
    bool testAdx = false;
    TexturePtr background;

    std::string_view providerName() const override { return "adx"; }
    void awake() override;

protected:
    std::string unitForNewView() override { return adxPublisherId; }
    bool testRequests() const override { return testAdx; }
    sdk::AdRequest testRequest() const override;
    std::string_view marker() const override { return "adx"; }
    bool tracing() const override { return printDebug; }
    void drawBackground(float markerY) override;
};

}  // namespace vx
