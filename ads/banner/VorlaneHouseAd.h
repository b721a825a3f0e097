#pragma once
// The built-in house banner on the child "VorlaneHouseMultiAd" of "VorlaneAdsManager": one of
// the banner pictures that ship with the app, picked at random at every show and at every
// change of the screen's size; the manager shows it while the device is offline. A click opens
// the store page of the app the picture advertises.
#include <string>
#include <vector>

#include "ads/banner/HouseBanner.h"

namespace vx {

class VorlaneHouseAd : public HouseBanner {
public:
    static constexpr std::string_view kObjectName = "VorlaneHouseMultiAd";
    static constexpr int32_t kDepth = -90000000;
    static constexpr std::string_view kTracePrefix = "Vorlane House Ad - ";

    std::vector<TexturePtr> bannerAndroid;
    std::vector<std::string> bannerAndroidLink;
    std::vector<TexturePtr> houseAdBanner;
    std::vector<std::string> houseAdBannerLink;
    TexturePtr singleHouseAdBanner;
    std::string singleHouseAdBannerLink;
    std::string storeDetailsWebPrefix = "market://details?id=";
    int32_t placement = kMiddleBottom;
    float bannerWidth = 320;
    float bannerHeight = 50;
    bool showHouseAdBanner = false;
    bool debug = false;
    bool printDebugLog = false;
    bool printDebugStreamer = false;
    bool testBannerOnStart = false;

    void awake() override;
    void start() override;
    void onGui() override;

    void createBanner();
    void ShowAd() override { createBanner(); }
    void RemoveAd() override { showHouseAdBanner = false; }
    void RefreshAd() override { createBanner(); }
    std::string CheckAd() override { return showHouseAdBanner ? "adOK" : "adNotOK"; }
    void SetPosition(std::string_view position) override;
    bool bannerOnScreen() const override { return showHouseAdBanner && singleHouseAdBanner != nullptr; }
    int bannerSerial() const override { return picks_; }
    std::string_view providerName() const override { return "house"; }

private:
    void trace(std::string_view text);
    int picks_ = 0;
};

}  // namespace vx
