#pragma once
// The mobile-ads network banner (provider code 1) on the child "AdMobBanner Android IOS" of
// "VorlaneAdsManager": a banner view of the mobile-ads SDK on the network's own units, the
// store variant of the unit chosen by the app's build id. See SdkBannerAdapter.
#include <string>

#include "ads/banner/SdkBannerAdapter.h"

namespace vx {

class VorlaneAdMobAndroidIOSAdapter : public SdkBannerAdapter {
public:
    static constexpr std::string_view kObjectName = "AdMobBanner Android IOS";
    static constexpr std::string_view kDefaultUnit = "vxads-unit/banner/default";
    static constexpr std::string_view kDefaultUnitIOS = "vxads-unit/banner/ios";
    static constexpr std::string_view kTestDevice = "3F2504E04F8911D39A0C0305E82C3301";

    std::string adMobPublisherId;
    std::string adMobPublisherIdAmazon;
    std::string adMobPublisherIdSamsung;
    std::string adMobPublisherIdHuawei;
    std::string adMobPublisherIdIOS;
    bool printDebugs = false;
    bool testAdMob = false;

    std::string_view providerName() const override { return "admob"; }
    void start() override;
    // The network's own variant of the unit shows without a new request.
    void RefreshAd() override;

protected:
    std::string unitForNewView() override;
    bool testRequests() const override { return testAdMob; }
    sdk::AdRequest testRequest() const override;
    std::string_view marker() const override { return "admob"; }
    bool tracing() const override { return printDebugs; }
};

}  // namespace vx
