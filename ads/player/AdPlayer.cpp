// Creation, the start-up task and the age-dependent request extras of the ad player.
#include "ads/player/AdPlayer.h"

#include <chrono>
#include <ctime>
#include <variant>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/RewardBasedVideoAd.h"
#include "engine/time/Time.h"
#include "house/ScreenShape.h"
#include "house/vorlaneInterstitial.h"
#include "shell/GlobalVariables.h"
#include "web/ServerHosts.h"
#include "web/VLNetwork.h"

namespace vx {

namespace {

constexpr std::string_view kOrderPath = "/android/ad/videoad/videoad_quorvel_android.pl";
constexpr std::string_view kPlayedLogPath = "/android/ad/videoad/adnw_quorvel.pl";
constexpr std::string_view kAdNetworkPath = "/adnetwork/load";

std::string missingId(std::string_view what) {
    return "NO " + std::string(what) + " in AdPlayer Video ADS FOUND!!!! - Setting id to standard id.";
}

Ref<SceneObject> requester(const MessageArg& arg) {
    if (const auto* object = std::get_if<Ref<SceneObject>>(&arg)) return *object;
    return {};
}

}  // namespace

std::string_view maxAdContentRating(int years) {
    if (years < 7) return "G";
    if (years < 12) return "PG";
    if (years < 18) return "T";
    return "MA";
}

int localCalendarYear() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

AdPlayer::AdPlayer() {
    answer("VorlaneShowVideoAd", [this](const MessageArg& arg) { VorlaneShowVideoAd(requester(arg)); });
    answer("VorlaneShowVideoAdInstant", [this](const MessageArg& arg) { VorlaneShowVideoAdInstant(requester(arg)); });
    answer("VorlaneShowVideoAdIncentive", [this](const MessageArg& arg) { VorlaneShowVideoAdIncentive(requester(arg)); });
    answer("VorlaneShowVideoAdTimed", [this](const MessageArg& arg) { VorlaneShowVideoAdTimed(requester(arg)); });
    answer("KillAllAds", [] {});
    answer("OnLoadingLevel", [this] { OnLoadingLevel(); });
    answer("VorlaneInterstitial", [this] { VorlaneInterstitial(); });
    answer("VorlaneNoConnection", [this] { VorlaneNoConnection(); });
}

void AdPlayer::awake() {
    object().setName(std::string(kObjectName));
    std::vector<AdPlayer*> players;
    world().findObjectsOfType(players);
    // The search also finds this component itself, so a count above one means another player
    // exists. This one then leaves before it is kept across scenes or touches the shared ad
    // settings.
    if (players.size() > 1) {
        duplicate_ = true;
        world().destroy(&object());
        return;
    }
    world().dontDestroyOnLoad(object());
    fillEmptyIds();
    if (testAdx) adxPublisherId = std::string(kAdxTestUnit);

    const VorlaneWeb::ServerHosts& hosts = VorlaneWeb::ServerHosts::of(world());
    if (AdPriorityURL.empty()) AdPriorityURL = hosts.androidAdServer + std::string(kOrderPath);
    if (adPlayedLogURL.empty()) adPlayedLogURL = VorlaneWeb::hostOf(hosts.androidAdServer) + std::string(kPlayedLogPath);
    // The ad network lives beside the maker's server unless the app says otherwise.
    sdk::MobileAds& ads = sdk::MobileAds::of(world());
    if (ads.settings.networkUrl.empty()) ads.settings.networkUrl = hosts.androidAdServer + std::string(kAdNetworkPath);
}

// Fills only ids that are empty, and in this order: the three store ids copy adMobPublisherId,
// which therefore has to hold its own default first. Warnings about missing ids appear in the
// editor alone.
void AdPlayer::fillEmptyIds() {
    const bool editor = world().platform().isEditor();
    auto fill = [&](std::string& id, std::string_view with, std::string_view name) {
        if (!id.empty()) return;
        if (editor) world().log().warning(missingId(name));
        id = std::string(with);
    };
    fill(adMobPublisherId, kDefaultInterstitialUnit, "adMobPublisherId");
    fill(adMobPublisherIdAmazon, adMobPublisherId, "adMobPublisherIdAmazon");
    fill(adMobPublisherIdSamsung, adMobPublisherId, "adMobPublisherIdSamsung");
    fill(adMobPublisherIdHuawei, adMobPublisherId, "adMobPublisherIdHuawei");
    // The rewarded unit has no default: it stays empty and goes to the SDK as it is.
    if (adMobIncentivePublisherId.empty() && editor) world().log().warning(missingId("adMobPublisherId INCENTIVE"));
    fill(adxPublisherId, kDefaultAdxUnit, "adxPublisherId");
}

void AdPlayer::start() {
    actualOrientation = house::seenOrientation(world().platform());
    startTask(startUpTask());
}

// Takes over the app's data, narrows the slots to those the order names, and only then loads
// advertisements. A co_await can hand control back to the game, so anything read before it may
// have changed or gone afterwards.
Task AdPlayer::startUpTask() {
    for (int i = 0; i < waitFramesBeforeActivating && world().activeScene().buildIndex == 0; ++i)
        co_await endOfFrame();
    while (!GlobalVariables::find(world())) co_await endOfFrame();
    // Looks the object up afresh on every pass, as it may vanish between frames. No suspension
    // lies between the end of this loop and the lookup below, so global is not null there.
    while (!GlobalVariables::find(world()) || GlobalVariables::find(world())->global_app_name.empty())
        co_await endOfFrame();

    GlobalVariables* global = GlobalVariables::find(world());
    // Kept as a Ref, not as the plain pointer, because the wait for the age suspends the task and
    // checks on each frame whether the object still exists.
    myGlobalVariables = ref(global);
    postQuery = global->global_app_query;
    myAppName = global->global_app_name;
    myAppBuildID = global->global_app_build_id;
    ageVerification = global->ageVerification;
    familyApp = global->familyApp;

    // Looks for the store's name anywhere in the build id, so "app_amazon_12" takes the amazon
    // unit. Should several names match, the last call wins.
    auto storeVariant = [&](const std::string& unit, std::string_view store) {
        if (!unit.empty() && myAppBuildID.find(store) != std::string::npos) adMobPublisherId = unit;
    };
    storeVariant(adMobPublisherIdAmazon, "amazon");
    storeVariant(adMobPublisherIdSamsung, "samsung");
    storeVariant(adMobPublisherIdHuawei, "huawei");

    // A family app without age verification skips this block: it sends no start-up request and
    // keeps its slot switches as set.
    if (ageVerification || !familyApp) {
        if (ageVerification) {
            while (!myGlobalVariables || myGlobalVariables->ageVerifYear == 0) co_await endOfFrame();
            // age holds a calendar year rather than a number of years. With 2013 stored, the year
            // 2025 gives 12 and clears both flags; 2012 gives 13 and clears over16 alone.
            age = myGlobalVariables->ageVerifYear;
            const int years = localCalendarYear() - age;
            if (years <= 12) over13 = false;
            if (years <= 15) over16 = false;
        }
        struct Remembered {
            bool AdPlayer::*flag;
            bool value;
            const char* token;
        };
        std::vector<Remembered> switches = {{&AdPlayer::AdmobActive, AdmobActive, "admobinterstitial"},
                                            {&AdPlayer::AdmobIncentiveActive, AdmobIncentiveActive, "admobincentive"},
                                            {&AdPlayer::AdxActive, AdxActive, "adxinterstitial"},
                                            {&AdPlayer::AdxActive1, AdxActive1, "adxinterstitial1"},
                                            {&AdPlayer::AdxActive2, AdxActive2, "adxinterstitial2"},
                                            {&AdPlayer::AdxActive3, AdxActive3, "adxinterstitial3"}};
        // Everything goes off first, and a slot regains its remembered value only when the order
        // names it, so one that was off stays off. Offline nothing is restored and none of these
        // six slots loads below.
        for (const Remembered& s : switches) this->*s.flag = false;
        if (VorlaneWeb::VLNetwork::VLOnline(world())) {
            co_await startupOrderRequest();
            timeToWaitTillNewList = 0;
            // Without a usable reply the loop goes by the order already in place. The clamp keeps
            // a negative actualAd from becoming a huge index in the cast.
            for (size_t i = static_cast<size_t>(std::max(0, actualAd)); i < adOrder.size(); ++i)
                for (const Remembered& s : switches)
                    if (adOrder[i] == s.token) this->*s.flag = s.value;
        }
    }

    // Stands after the store variants, so on a weak device this unit replaces theirs as well.
    if (weakDevice() && !AdmobCodeForBadDeviceAndroid.empty()) adMobPublisherId = AdmobCodeForBadDeviceAndroid;
    if (AdmobActive) CreateAndLoadInterstitial();
    if (AdmobIncentiveActive) CreateAndLoadIncentive();
    if (AdxActive) AdxCreateAndLoadInterstitial();
    if (AdxActive1) AdxCreateAndLoadInterstitial1();
    if (AdxActive2) AdxCreateAndLoadInterstitial2();
    if (AdxActive3) AdxCreateAndLoadInterstitial3();
    vorlaneInterstitialInit();
    trace("VAD--- start-up done");
}

void AdPlayer::vorlaneInterstitialInit() {
    if (weakDevice() && VorlaneInterstitialExcludeWithBadDevice) {
        VorlaneInterstitialActive = false;
        return;
    }
    if (vorlaneInterstitial* page = inHouse()) page->interstitialActive = true;
}

// Reaching either limit is enough: with the defaults 2 and 1024, two processors with 4096 of
// memory count as weak, four with 1025 do not.
bool AdPlayer::weakDevice() const {
    const DeviceInfo& device = world().platform().device;
    return device.processorCount <= StopProcessorLimit || device.systemMemorySize <= StopMemoryLimit;
}

sdk::AdRequestBuilder& AdPlayer::setAgePermissions(sdk::AdRequestBuilder& builder) const {
    const int years = localCalendarYear() - age;
    if (familyApp) builder.addExtra("is_designed_for_families", "true");
    const GlobalVariables* global = GlobalVariables::find(world());
    // The two marks exclude each other: over16 is looked at only when the child-directed tag was
    // not set.
    if ((global && global->TagForChildDirectedTreatment) || !over13) builder.tagForChildDirectedTreatment(true);
    else if (!over16) builder.addExtra("tag_for_under_age_of_consent", "true");
    builder.addExtra("max_ad_content_rating", std::string(maxAdContentRating(years)));
    return builder;
}

void AdPlayer::onDestroy() {
    if (duplicate_) return;
    if (AdxActive && adxInterstitial) adxInterstitial->destroy();
    // fillEmptyIds gives these three ids no default, so an empty one marks a slot without a unit,
    // which is passed over here.
    if (AdxActive1 && adxInterstitial1 && !adxPublisherId1.empty()) adxInterstitial1->destroy();
    if (AdxActive2 && adxInterstitial2 && !adxPublisherId2.empty()) adxInterstitial2->destroy();
    if (AdxActive3 && adxInterstitial3 && !adxPublisherId3.empty()) adxInterstitial3->destroy();
    if (AdmobActive && adMobInterstitial) adMobInterstitial->destroy();
    // A plain pointer, unlike the shared ones above, so it is only dropped and not destroyed.
    if (AdmobIncentiveActive) adMobIncentive = nullptr;
}

void AdPlayer::trace(const std::string& line) const {
    if (debugMessages) world().log().log(line);
}

float AdPlayer::now() const { return world().time().realtimeSinceStartup(); }

}  // namespace vx
