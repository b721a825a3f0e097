#pragma once
// The banner manager on the scene object "VorlaneAdsManager" (kept across scene loads): it
// keeps one banner on the screen in every scene that allows banners. It tries the providers on
// its children in a fixed order of provider codes, watches the active one every frame, moves on
// when it fails or stays empty too long, starts the order again every secondsToWaitCheck while
// a banner shows, shows the built-in house banner while the device is offline, and removes
// every banner while a suppression lasts.
//
// Provider codes: 1 mobile-ads network banner, 2 downloaded house banner, 3 and 4 none (their
// trace only), 5 none, 6 Windows host banner ("OSnotSupported" here), 7 ad-exchange banner; the
// built-in house banner has no code, it stands in while offline.
//
// dontShowBannerLoading (class-wide): while set, no banner is loaded or shown. The loading
// indicator raises it while it covers the screen and clears it when it goes away.
//
// The run summary's "banners" lists every time a provider's banner was on the screen.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/banner/BannerTrace.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SummaryReporter.h"
#include "engine/scene/SceneTypes.h"
#include "shell/RunState.h"

namespace vx {

class BannerProvider;
class VorlaneAdMobAndroidIOSAdapter;
class VorlaneAdxAdapter;
class VorlaneBanner;
class VorlaneHouseAd;
class VorlaneWindowsPhoneAdapter;

class VorlaneAdsManager : public Component, public SummaryReporter {
public:
    static constexpr std::string_view kObjectName = "VorlaneAdsManager";
    static constexpr std::string_view kPairList = "a1=7&a2=1&a3=2&a4=3&a5=4&a6=5&a7=6";
    static constexpr std::string_view kTracePrefix = "VAM - ";
    static constexpr float kGiveTheAdSomeTimeSeconds = 5;
    static constexpr int32_t kTestPanelDepth = -1100000;

    struct ClassState {
        bool dontShowBannerLoading = false;
    };
    static bool& dontShowBannerLoading(World& world) { return runState<ClassState>(world).dontShowBannerLoading; }

    // Settings.
    float secondsToWaitCheck = 60;
    std::vector<int32_t> dontShowBannerOnLevel;
    bool activateAdmob = true, activateAdx = true, activateVorlane = true, activateHouseAd = true, activateWindowsAds = true;
    std::vector<int32_t> priorityAdsProviderCodeArray{1, 2, 3, 4, 5, 6, 7};
    int32_t waitFramesBeforeActivating = 10;
    bool debug = false, printDebugLog = false, printDebugStreamer = false;
    bool showTestGUIButtons = false;
    bool testNoNetwork = false;

    // State.
    std::string myAdsPriorityList;
    bool listReceived = false;
    std::vector<int32_t> localAdsPriorityList;
    int32_t actualPriorityBannerPosition = 0;
    int32_t activeBanner = 0;
    bool readyToShowAds = false;
    float waitTimeToChangeAd = 0;
    float giveTheAdSomeTime = 0;
    bool showHouseAdBanner = false;
    bool dontShowBannerNow = false;
    bool levelNoAds = true;
    std::string postQuery, myAppName;
    Ref<VorlaneAdMobAndroidIOSAdapter> adMobBannerAndroidScript;
    Ref<VorlaneAdMobAndroidIOSAdapter> adMobBannerIOSScript;
    Ref<VorlaneAdxAdapter> adxBannerScript;
    Ref<VorlaneBanner> VorlaneBannerScript;
    Ref<VorlaneHouseAd> VorlaneHouseAdScript;
    Ref<VorlaneWindowsPhoneAdapter> MicrosoftBannerScript;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onGui() override;

    void activateAds();
    void deactivateAds();
    void checkBanner();
    void ShouldIBeActive(std::string_view adSystem);
    void removeAllAds(std::string_view noRemove);
    void GetMyAdsPriorityList();
    void checkAds(int32_t code);

    // The provider codes of a pair list ("key=code&..."): pieces with an empty key are skipped,
    // a code that is no number counts as 0.
    static std::vector<int32_t> parsePairList(std::string_view pairs);

    std::string summaryKey() const override { return "banners"; }
    void writeSummary(nlohmann::json& out) const override;

private:
    struct Shown {
        std::string provider;
        int serial = 0;
        double shown = 0;
        std::optional<double> hidden;
    };

    Task startUp();
    void watch();
    void suppressed();
    bool sceneAllowed() const;
    bool offline();
    void trace(std::string_view text);
    void recordOnScreen();
    // Every provider slot, empty ones as nullptr: read every frame, so kept off the heap.
    std::array<BannerProvider*, 5> providers() const;
    float gameTime() const;

    Event<const SceneInfo&>::Connection sceneLoaded_;
    std::vector<Shown> shown_;
};

}  // namespace vx
