#pragma once
// The ad player on "VorlaneVideoAds", kept for the whole app run: it mediates full-screen
// advertisements for the game. The game asks by message ("VorlaneShowVideoAd" and its
// variants, with its own object to answer); the player fetches the server's slot order, walks
// it, shows the first slot that is ready (a network interstitial or rewarded video of the
// mobile-ads SDK, the maker's in-house page, or offline the no-connection page), takes the cycle
// up again when the player comes back, logs the advertisement to the server and answers
// "VorlaneVideoAdFinished" with whether one was seen (for a rewarded request: earned).
//
// The code is split by concern: AdPlayer.cpp (creation and start-up), AdPlayerOrder.cpp (slot
// order and ad-played log), AdPlayerShow.cpp (requests, the walk, the resume logic),
// AdPlayerSlots.cpp (the network slots), AdPlayerReport.cpp (answers and the run summary).
//
// Beyond the plain protocol: every request is answered exactly once, also when several arrive
// during one cycle or the SDK calls back late, twice or never; a cycle whose advertisement does
// not come on screen is ended as not seen by a watchdog after `watchdogSeconds`.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SummaryReporter.h"
#include "engine/platform/Platform.h"
#include "engine/gfx/Texture.h"
#include "engine/sdk/AdRequest.h"
#include "engine/task/Task.h"

namespace vx {

class GlobalVariables;
class SceneObject;
class UiInputReceiver;
class vorlaneInterstitial;
class vorlaneNoConnection;

namespace sdk {
class InterstitialAd;
class RewardBasedVideoAd;
}  // namespace sdk

class AdPlayer : public Component, public SummaryReporter {
public:
    static constexpr std::string_view kObjectName = "VorlaneVideoAds";
    // Default ad units (mobile-ads ad-unit ids of the maker's account).
    static constexpr std::string_view kDefaultInterstitialUnit = "vxads-unit/interstitial/default";
    static constexpr std::string_view kDefaultAdxUnit = "vxads-unit/adx/default";
    static constexpr std::string_view kAdxTestUnit = "vxads-unit/adx/test";

    // ---- Settings (per scene where there is no default)
    std::vector<std::string> adOrder;
    bool getPrioList = true;
    float listPreCachedTime = 0;
    int32_t videoTimedMinWait = 200;
    int32_t videoTimedMaxWait = 500;
    int32_t waitFramesBeforeActivating = 10;
    bool AdmobActive = true;
    bool AdmobIncentiveActive = false;
    bool AdmobIncentiveActiveIOS = false;
    bool AdxActive = true;
    bool AdxActive1 = true;
    bool AdxActive2 = true;
    bool AdxActive3 = true;
    bool WindowsInterstitalActive = true;
    bool VorlaneInterstitialActive = true;
    bool VorlaneNoConnectionActive = false;
    std::string adMobPublisherId;
    std::string adMobPublisherIdAmazon;
    std::string adMobPublisherIdSamsung;
    std::string adMobPublisherIdHuawei;
    std::string adMobIncentivePublisherId;
    std::string adxPublisherId;
    std::string adxPublisherId1;
    std::string adxPublisherId2;
    std::string adxPublisherId3;
    std::string AdmobCodeForBadDeviceAndroid;
    int32_t StopProcessorLimit = 2;
    int32_t StopMemoryLimit = 1024;
    bool VorlaneInterstitialExcludeWithBadDevice = false;
    bool AdxExcludeWithBadDevice = false;
    bool AdmobIncentiveExcludeWithBadDevices = false;
    std::string AdPriorityURL;   // empty: androidAdServer + the order path, at creation
    std::string adPlayedLogURL;  // empty: the host of androidAdServer + the log path, at creation
    TexturePtr blackTexture;
    bool interstitialNoBackground = false;
    bool debugMessages = false;
    bool testMode = false;
    bool testAdx = false;
    // Ours: how long a cycle may have nothing on screen while it waits for its advertisement.
    float watchdogSeconds = 5;

    // ---- Taken over at start-up
    Ref<GlobalVariables> myGlobalVariables;
    std::string postQuery;
    std::string myAppName;
    std::string myAppBuildID;
    bool ageVerification = false;
    bool familyApp = false;
    int32_t age = 0;
    bool over13 = true;
    bool over16 = true;
    ScreenOrientation actualOrientation = ScreenOrientation::Unknown;

    // ---- Order timers
    float timeToWaitTillNewList = 0;
    bool playNow = false;

    // ---- The show cycle
    Ref<SceneObject> MessageBackObject;
    bool showingAd = false;
    bool showTheAd = false;
    bool incentive = false;
    bool isRewarded = false;
    int32_t actualAd = 0;
    bool adStarted = false;
    bool adSeen = false;
    int32_t delayFrames = 0;
    bool backFromPause = false;
    float playStartTime = 0;
    float waitStartTimeSave = 0;
    bool loadingActivated = false;
    bool VorlaneNoConnectionStarted = false;
    bool setQuitMenu = false;
    Ref<SceneObject> quitMenuObject;
    Ref<SceneObject> myQuitMenu;
    bool setQuitButtonController = false;
    Ref<SceneObject> quitControllerObject;
    bool waitActivateQuitSet = false;

    // ---- The network slots
    std::shared_ptr<sdk::InterstitialAd> adMobInterstitial;
    std::shared_ptr<sdk::InterstitialAd> adxInterstitial;
    std::shared_ptr<sdk::InterstitialAd> adxInterstitial1;
    std::shared_ptr<sdk::InterstitialAd> adxInterstitial2;
    std::shared_ptr<sdk::InterstitialAd> adxInterstitial3;
    sdk::RewardBasedVideoAd* adMobIncentive = nullptr;
    int32_t correctErrorsTimesAdmob = 0;
    int32_t correctErrorsTimesAdx = 0;
    int32_t correctErrorsTimesAdx1 = 0;
    int32_t correctErrorsTimesAdx2 = 0;
    int32_t correctErrorsTimesAdx3 = 0;
    int32_t correctErrorsTimesAdmobIncentive = 0;
    float waitTimeUntilStarInitGoogle = 0;
    bool adstopped = false;
    // The Windows host (never subscribed on Android).
    using HostEvent = std::vector<std::function<void(AdPlayer&)>>;
    bool InterstitialWindowsReady = false;
    HostEvent ShowWindowsInterstitialEvent;
    HostEvent RequestWindowsInterstitialEvent;
    HostEvent CloseWindowsInterstitialEvent;
    std::vector<Ref<UiInputReceiver>> grObjects;

    AdPlayer();

    // ---- Creation and start-up
    void awake() override;
    void start() override;
    void update() override;
    void onGui() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    // Adds the age-dependent extras and tags to an ad request.
    sdk::AdRequestBuilder& setAgePermissions(sdk::AdRequestBuilder& builder) const;
    void vorlaneInterstitialInit();
    bool weakDevice() const;

    // ---- Requests (the messages call these with the requester's object)
    void VorlaneShowVideoAd(Ref<SceneObject> messageObj);
    void VorlaneShowVideoAdInstant(Ref<SceneObject> messageObj);
    void VorlaneShowVideoAdIncentive(Ref<SceneObject> messageObj);
    void VorlaneShowVideoAdTimed(Ref<SceneObject> messageObj);
    // The common entry, for the request the flags playNow and incentive describe.
    void VorlaneShowVideoAdForReal(Ref<SceneObject> messageObj);
    bool areThereIncentiveAds() const;
    void OnLoadingLevel();
    void internalShowAd();
    // The in-house and no-connection pages' two-phase operations (their components call
    // them through the messages of the same names).
    void VorlaneInterstitial();
    void VorlaneNoConnection();

    // ---- Order and log
    Task GetMyAdsPriorityList();
    Task adPlayedLog(std::string adnetwork, std::string ad_id);

    // ---- The network slots, by the names of their family
    void CreateAndLoadInterstitial();
    void AdxCreateAndLoadInterstitial();
    void AdxCreateAndLoadInterstitial1();
    void AdxCreateAndLoadInterstitial2();
    void AdxCreateAndLoadInterstitial3();
    void CreateAndLoadIncentive();
    void AdmobInterstitial();
    void AdxInterstitial();
    void AdxInterstitial1();
    void AdxInterstitial2();
    void AdxInterstitial3();
    void AdmobIncentive();
    void WindowsInterstitial();
    void OnRotateAdmob();
    void OnRotateAdx();
    void OnRotateAdx1();
    void OnRotateAdx2();
    void OnRotateAdx3();
    void OnRotateAdmobInc();
    void AdmobStop();
    void AdmobRestart();
    void AdxStop();
    void AdxRestart();
    void AdxStop1();
    void AdxRestart1();
    void AdxStop2();
    void AdxRestart2();
    void AdxStop3();
    void AdxRestart3();
    void AdmobIncentiveStop();
    void AdmobIncentiveRestart();
    void StopAllInterstitial();
    void RestartAllInterstitial();
    void StopOnBadDeviceInterstitial();
    void InterstitialStatusResult(const std::string& status);
    void InterstitialErrorReceived(const std::string& error);

    // ---- The run summary ("ads")
    enum class RequestKind { Interstitial, Rewarded, Timed };
    struct AdRecord {
        double requested = 0;
        std::optional<double> finished;
        RequestKind kind = RequestKind::Interstitial;
        std::string slot;  // "" while nothing came on screen
        bool seen = false;
        bool rewarded = false;
    };
    const std::vector<AdRecord>& records() const { return records_; }
    std::string summaryKey() const override { return "ads"; }
    void writeSummary(nlohmann::json& out) const override;

    // The slots of the family, in the order start-up prepares them.
    enum class Slot { Admob, Incentive, Adx, Adx1, Adx2, Adx3 };

private:
    struct OpenRequest {
        Ref<SceneObject> requester;
        RequestKind kind;
        size_t record;
    };

    // Start-up (AdPlayer.cpp)
    Task startUpTask();
    void fillEmptyIds();
    void trace(const std::string& line) const;
    float now() const;

    // Order and log (AdPlayerOrder.cpp)
    Task startupOrderRequest();
    void endCycleWithoutAd();

    // Show cycle (AdPlayerShow.cpp)
    void enter(Ref<SceneObject> messageObj, RequestKind kind, bool now, bool rewarded);
    void request(Ref<SceneObject> messageObj, RequestKind kind);
    enum class Readiness { Ready, NotReady, NoObject };
    Readiness readiness(const std::string& token) const;
    void showToken(const std::string& token);
    void createToken(const std::string& token);
    void finishTest();
    void resetCycle();
    bool networkSlotOnScreen() const;
    bool holdForReward() const;
    bool somethingOnScreen() const;
    void watchdog();
    void orientationWatch();
    void loadingStatus();
    void hideQuitMenu();
    void activateBanners();
    void activateQuitMenu();
    void hideQuitController();
    Task activateQuitMenuLater(Ref<SceneObject> menu);
    Task quitControllerReactivation();
    vorlaneInterstitial* inHouse() const;
    vorlaneNoConnection* noConnection() const;

    // Slots (AdPlayerSlots.cpp)
    void createAndLoad(Slot slot);
    void showSlot(Slot slot);
    void rotate(Slot slot);
    void stopSlot(Slot slot);
    void restartSlot(Slot slot);
    void reserveAndLoad(Slot slot, sdk::AdRequestBuilder builder);
    Task waitLoadAd(Slot slot, float loadTime, sdk::AdRequestBuilder builder);
    void subscribe(Slot slot);
    void onSlotFailed(Slot slot, const std::string& message);
    void onSlotClosed(Slot slot);
    void setUiInput(bool on);

    // Answers and summary (AdPlayerReport.cpp). Answers found while a walk runs are sent when
    // it has finished with the cycle's state, so that a requester may ask again at once.
    void answerRequests();
    void deliverAnswers();
    class AnswerHold {
    public:
        explicit AnswerHold(AdPlayer& player);
        ~AnswerHold();
        AnswerHold(const AnswerHold&) = delete;
        AnswerHold& operator=(const AnswerHold&) = delete;

    private:
        AdPlayer& player_;
    };

    std::vector<OpenRequest> open_;
    std::vector<std::pair<Ref<SceneObject>, bool>> dueAnswers_;
    int answerHold_ = 0;
    std::vector<AdRecord> records_;
    std::string onScreen_;   // the token whose first phase ran and whose second has not
    std::string shownSlot_;  // what this cycle put on screen, for the summary
    bool appPaused_ = false;
    bool closedSeen_ = false;     // the on-screen slot's "closed" has come
    float lastProgress_ = 0;      // the watchdog's clock: first phase, resume, on-screen time
    float resumedAt_ = 0;
    bool duplicate_ = false;      // a second ad player that removes itself
};

// The "max_ad_content_rating" extra for an age in years.
std::string_view maxAdContentRating(int years);
// The current calendar year by the local clock.
int localCalendarYear();

}  // namespace vx
