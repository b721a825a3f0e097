/*
 * Picks one banner provider at a time from a priority list and moves on when it fails.
 * GetMyAdsPriorityList() parses the list and starts its first code through checkAds(), which sets
 * readyToShowAds; from then on update() runs watch(), which polls the active provider and keeps
 * it, starts the next code or begins the list again. A scene load starts this cycle when it is not
 * running. activeBanner, the list position and two timers carry the state from frame to frame, and
 * recordOnScreen() notes what was visible for the run summary.
 */
#include "ads/banner/VorlaneAdsManager.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "ads/banner/VorlaneAdMobAndroidIOSAdapter.h"
#include "ads/banner/VorlaneAdxAdapter.h"
#include "ads/banner/VorlaneBanner.h"
#include "ads/banner/VorlaneHouseAd.h"
#include "ads/banner/VorlaneWindowsPhoneAdapter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "shell/GlobalVariables.h"
#include "web/VLNetwork.h"

namespace vx {

namespace {

// Looks at direct children only, and passes over a child with the right name but without the
// component. The result is an empty Ref when nothing matches, which is why the scripts are tested
// before use.
template <class T>
Ref<T> childComponent(SceneObject& parent, std::string_view name) {
    for (SceneObject* child : parent.children())
        if (child->name() == name)
            if (T* found = child->getComponent<T>()) return ref(found);
    return {};
}

std::string timeText(float seconds) { return std::to_string(seconds); }

}  // namespace

// Keeps the values in the order of the text; a key only has to be non-empty. For example,
// "a=2&b=x&=5&c" gives {2, 0, 0}: x is not a number, the third piece has no key, and c has no
// value.
std::vector<int32_t> VorlaneAdsManager::parsePairList(std::string_view pairs) {
    std::vector<int32_t> codes;
    size_t begin = 0;
    while (begin <= pairs.size()) {
        size_t end = pairs.find('&', begin);
        if (end == std::string_view::npos) end = pairs.size();
        const std::string_view piece = pairs.substr(begin, end - begin);
        const size_t equals = piece.find('=');
        const std::string_view key = piece.substr(0, equals);
        if (!key.empty()) {
            const std::string_view value = equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
            int32_t code = 0;
            const auto [last, ec] = std::from_chars(value.data(), value.data() + value.size(), code);
            // A partly numeric value such as 7x, or one too large for int32_t, also becomes 0,
            // which checkAds() treats as no provider.
            codes.push_back(ec == std::errc{} && last == value.data() + value.size() ? code : 0);
        }
        // After the last piece end equals the size, so begin passes it and the loop stops.
        begin = end + 1;
    }
    return codes;
}

void VorlaneAdsManager::trace(std::string_view text) {
    if (debug) bannerTrace(world(), {printDebugLog, printDebugStreamer}, kTracePrefix, text);
}

float VorlaneAdsManager::gameTime() const { return world().time().time(); }

void VorlaneAdsManager::awake() {
    std::vector<VorlaneAdsManager*> managers;
    world().findObjectsOfType(managers);
    // A manager that is already being destroyed does not count, so it cannot keep a new one from
    // taking over. Otherwise the whole object goes, and the early return leaves this copy's
    // provider references empty.
    if (std::ranges::any_of(managers, [this](VorlaneAdsManager* m) { return m != this && !m->isDestroyed(); })) {
        world().destroy(&object());
        return;
    }
    adMobBannerAndroidScript = childComponent<VorlaneAdMobAndroidIOSAdapter>(object(), VorlaneAdMobAndroidIOSAdapter::kObjectName);
    adMobBannerIOSScript = adMobBannerAndroidScript;
    adxBannerScript = childComponent<VorlaneAdxAdapter>(object(), VorlaneAdxAdapter::kObjectName);
    VorlaneBannerScript = childComponent<VorlaneBanner>(object(), VorlaneBanner::kObjectName);
    VorlaneHouseAdScript = childComponent<VorlaneHouseAd>(object(), VorlaneHouseAd::kObjectName);
    MicrosoftBannerScript = childComponent<VorlaneWindowsPhoneAdapter>(object(), VorlaneWindowsPhoneAdapter::kObjectName);
}

void VorlaneAdsManager::start() {
    world().dontDestroyOnLoad(object());
    if (world().find(GlobalVariables::kObjectName)) startTask(startUp());
}

// Waits at most waitFramesBeforeActivating frames while the scene with build index 0 is active,
// then until the global variables exist and hold an app name. They are looked up again after each
// wait, because they can disappear between frames; if that happens during the last loop, the task
// ends without copying anything.
Task VorlaneAdsManager::startUp() {
    for (int frame = 0; frame < waitFramesBeforeActivating && world().activeScene().buildIndex == 0; ++frame)
        co_await nextFrame();
    while (!GlobalVariables::find(world())) co_await nextFrame();
    while (GlobalVariables* global = GlobalVariables::find(world())) {
        if (!global->global_app_name.empty()) {
            postQuery = global->global_app_query;
            myAppName = global->global_app_name;
            co_return;
        }
        co_await nextFrame();
    }
}

void VorlaneAdsManager::onEnable() {
    sceneLoaded_ = world().sceneLoaded.add([this](const SceneInfo&) { checkBanner(); });
}

void VorlaneAdsManager::onDisable() { sceneLoaded_.disconnect(); }

bool VorlaneAdsManager::sceneAllowed() const {
    return std::ranges::find(dontShowBannerOnLevel, world().activeScene().buildIndex) == dontShowBannerOnLevel.end();
}

bool VorlaneAdsManager::offline() { return !VorlaneWeb::VLNetwork::VLOnline(world()) || testNoNetwork; }

// Does nothing while a cycle is running, so a scene load does not throw the list back to its
// start; watch() itself deals with a scene where banners are not allowed.
void VorlaneAdsManager::checkBanner() {
    if (!readyToShowAds && sceneAllowed() && !dontShowBannerNow) GetMyAdsPriorityList();
}

// Starts the list from its first entry. The text comes from kPairList on the first call only;
// later calls parse the stored myAdsPriorityList again. readyToShowAds is cleared first, so an
// early return leaves watch() off until checkBanner() or activateAds() starts a new cycle.
void VorlaneAdsManager::GetMyAdsPriorityList() {
    trace("GetMyAdsPriorityList - 1 started the priority list download");
    readyToShowAds = false;
    if (!listReceived) {
        myAdsPriorityList = kPairList;
        listReceived = true;
    }
    localAdsPriorityList = parsePairList(myAdsPriorityList);
    actualPriorityBannerPosition = 0;
    if (dontShowBannerNow || !sceneAllowed() || localAdsPriorityList.empty()) return;
    checkAds(localAdsPriorityList.front());
    waitTimeToChangeAd = gameTime() + secondsToWaitCheck;
}

// Codes count from 1 and indexes from 0, and a code beyond the end of the array falls back to
// index 0. activeBanner is set even when admob or adx is switched off: watch() then gets an empty
// result and goes on to the next code.
void VorlaneAdsManager::checkAds(int32_t code) {
    readyToShowAds = false;
    int32_t index = code - 1;
    if (index > static_cast<int32_t>(priorityAdsProviderCodeArray.size()) - 1) index = 0;
    const bool windowsStore = isWindowsStorePlayer(world().platform().runtimePlatform);
    switch (index) {
        case 0:
            trace("Check Admob Banner");
            activeBanner = 0;
            if (activateAdmob && !windowsStore) {
                removeAllAds("admob");
                if (adMobBannerAndroidScript) adMobBannerAndroidScript->ShowAd();
                trace("Start Admob Banner");
            }
            break;
        case 1:
            trace("Check Vorlane Banner");
            activeBanner = 1;
            if (activateVorlane) {
                removeAllAds("vorlane");
                trace("Start Vorlane Banner");
                if (VorlaneBannerScript) {
                    // The flags of an earlier attempt are cleared first, so that they are not
                    // taken for the result of the new one.
                    VorlaneBannerScript->error = false;
                    VorlaneBannerScript->adOK = false;
                    VorlaneBannerScript->createBanner();
                }
            }
            break;
        // Indexes 2 and 3 start no provider, so watch() gets an empty result and moves on.
        case 2:
            activeBanner = 2;
            trace("Start inmobi");
            break;
        case 3:
            activeBanner = 3;
            trace("Start smaato");
            break;
        case 4: break;
        case 5:
            trace("Check Microsoft Banner");
            // Nothing is started here either; watch() answers index 5 with "OSnotSupported" and
            // leaves it.
            activeBanner = 5;
            break;
        case 6:
            trace("Check ADX Banner");
            activeBanner = 6;
            if (activateAdx) {
                removeAllAds("adx");
                if (adxBannerScript) adxBannerScript->ShowAd();
                trace("Start ADX Banner");
            }
            break;
        default:
            // A code below 1 selects no provider; the watch leaves it at once.
            activeBanner = 4;
            break;
    }
    readyToShowAds = true;
}

// Hides the admob, adx, vorlane and house banners except the one named; a name that matches none,
// such as "all", spares nobody. The house banner cannot be spared, so it must be shown after this
// call. Admob, adx and vorlane are left alone while their activate switch is off.
void VorlaneAdsManager::removeAllAds(std::string_view noRemove) {
    if (noRemove != "admob" && activateAdmob && adMobBannerAndroidScript) adMobBannerAndroidScript->RemoveAd();
    if (noRemove != "adx" && activateAdx && adxBannerScript) adxBannerScript->RemoveAd();
    if (VorlaneHouseAdScript) VorlaneHouseAdScript->RemoveAd();
    if (noRemove != "vorlane" && activateVorlane && VorlaneBannerScript) {
        VorlaneBannerScript->error = false;
        VorlaneBannerScript->showBanner = false;
        VorlaneBannerScript->loadingStatus = false;
    }
}

void VorlaneAdsManager::update() {
    if (readyToShowAds) watch();
    // Runs even when watch() is off, and after it, so that the record includes what this frame
    // changed.
    recordOnScreen();
}

// The order of the checks matters: suppression comes before the network test, so that not even the
// house banner appears where ads are not allowed, and a provider is polled only when there is a
// network.
void VorlaneAdsManager::watch() {
    const bool allowed = sceneAllowed();
    if (dontShowBannerNow || dontShowBannerLoading(world())) {
        // With the timer at 0, the first "adOK" after the suppression starts the list again at
        // once instead of waiting out the old interval.
        waitTimeToChangeAd = 0;
        return suppressed();
    }
    if (!allowed) return suppressed();
    levelNoAds = false;

    if (offline()) {
        // showHouseAdBanner makes the change to the house banner happen once, not in each frame
        // offline. It is cleared by the next "adOK" or by activateAds().
        if (!showHouseAdBanner) {
            trace(std::string("NO NETWORK NOW SHOW HOUSEBANNER 1 ") + (activateHouseAd ? "True" : "False"));
            if (activateHouseAd) {
                removeAllAds("all");
                showHouseAdBanner = true;
                trace("NO NETWORK NOW SHOW HOUSEBANNER");
                if (VorlaneHouseAdScript) VorlaneHouseAdScript->ShowAd();
            }
        }
        return;
    }

    std::string result;
    switch (activeBanner) {
        case 0: result = activateAdmob && adMobBannerAndroidScript ? adMobBannerAndroidScript->CheckAd() : ""; break;
        case 1: result = VorlaneBannerScript ? VorlaneBannerScript->CheckAd() : ""; break;
        case 5: result = "OSnotSupported"; break;
        case 6: result = activateAdx && adxBannerScript ? adxBannerScript->CheckAd() : ""; break;
        default: break;
    }
    const float now = gameTime();
    if (result == "adNotOK" && giveTheAdSomeTime == 0)
        giveTheAdSomeTime = world().time().realtimeSinceStartup() + kGiveTheAdSomeTimeSeconds;

    // An empty result counts as a failure: it stands for a provider that is switched off, not
    // found or not started by checkAds().
    const bool failed = (result == "adNotOK" && giveTheAdSomeTime < now) || result == "OSnotSupported" ||
                        result == "error" || result.empty();
    if (failed) {
        // 0 means that no waiting period is running, so the next provider gets one of its own.
        giveTheAdSomeTime = 0;
        // With three codes, a failure at position 0 or 1 starts the next one, and a failure at
        // position 2 begins the list again.
        if (actualPriorityBannerPosition + 1 < static_cast<int32_t>(localAdsPriorityList.size())) {
            waitTimeToChangeAd = now + secondsToWaitCheck;
            trace("Update - Show the next banner - result: " + result + " activeBanner: " + std::to_string(activeBanner) +
                  " - Time: " + timeText(now));
            ++actualPriorityBannerPosition;
            checkAds(localAdsPriorityList[static_cast<size_t>(actualPriorityBannerPosition)]);
        } else {
            trace("Update - Show FIRST banner - Time: " + timeText(now));
            GetMyAdsPriorityList();
        }
    }
    // A working provider replaces the house banner. Once waitTimeToChangeAd has passed, the list
    // starts again from the front, which gives providers of higher priority another chance.
    if (result == "adOK") {
        if (VorlaneHouseAdScript && (showHouseAdBanner || VorlaneHouseAdScript->CheckAd() == "adOK"))
            VorlaneHouseAdScript->RemoveAd();
        showHouseAdBanner = false;
        giveTheAdSomeTime = 0;
        if (now > waitTimeToChangeAd) {
            waitTimeToChangeAd = now + secondsToWaitCheck;
            trace(std::string("Update - Start to show new banner. readyToShowAds= ") + (readyToShowAds ? "True" : "False") +
                  " - Time: " + timeText(now));
            GetMyAdsPriorityList();
        }
    }
}

// Called in each frame of a suppression, but levelNoAds limits the removal to the first; watch()
// clears it as soon as ads are allowed again.
void VorlaneAdsManager::suppressed() {
    if (!levelNoAds) removeAllAds("all");
    levelNoAds = true;
}

// Stops watch(), but a later scene load can start the cycle again through checkBanner() unless
// dontShowBannerNow is set.
void VorlaneAdsManager::deactivateAds() {
    removeAllAds("all");
    readyToShowAds = false;
}

void VorlaneAdsManager::activateAds() {
    showHouseAdBanner = false;
    giveTheAdSomeTime = 0;
    actualPriorityBannerPosition = 0;
    waitTimeToChangeAd = gameTime() + secondsToWaitCheck;
    trace("Activate Ads again - Start to show new banner");
    GetMyAdsPriorityList();
}

// An adapter calls this when its banner has loaded, to hide one that arrives after another
// provider was chosen. 0 and 6 are the activeBanner values that checkAds() sets for admob and adx.
void VorlaneAdsManager::ShouldIBeActive(std::string_view adSystem) {
    if (adSystem == "admob" && activeBanner != 0 && adMobBannerAndroidScript) adMobBannerAndroidScript->RemoveAd();
    if (adSystem == "adx" && activeBanner != 6 && adxBannerScript) adxBannerScript->RemoveAd();
}

void VorlaneAdsManager::onGui() {
    if (!showTestGUIButtons) return;
    Gui& gui = world().gui();
    gui.depth = kTestPanelDepth;
    if (gui.button({250, 261, 90, 60}, testNoNetwork ? "Network ON" : "Network OFF")) testNoNetwork = !testNoNetwork;
    auto toggle = [&](Rect on, Rect off, const char* onText, const char* offText, bool& flag, const char* name) {
        if (gui.button(on, onText)) {
            removeAllAds("all");
            flag = true;
            world().log().log(std::string(name) + " activated");
        }
        if (gui.button(off, offText)) {
            // The removal must come before the flag is cleared, because removeAllAds() skips a
            // provider that is switched off and its banner would stay.
            removeAllAds("all");
            flag = false;
            world().log().log(std::string(name) + " DEactivated");
        }
    };
    toggle({350, 661, 150, 60}, {350, 721, 150, 60}, "Activate ADMOB", "DEACTIVATE ADMOB", activateAdmob, "Admob");
    toggle({350, 861, 150, 60}, {350, 921, 150, 60}, "Activate ADX", "DEACTIVATE ADX", activateAdx, "Adx");
}

// An entry is null when awake() did not find that child. The order here is also the order in which
// showings that begin in the same frame are recorded.
std::array<BannerProvider*, 5> VorlaneAdsManager::providers() const {
    return {adxBannerScript.get(), adMobBannerAndroidScript.get(), VorlaneBannerScript.get(), VorlaneHouseAdScript.get(),
            MicrosoftBannerScript.get()};
}

// Keeps at most one open showing per provider, that is, one without a hidden time. For example,
// adx appears at 10 s with serial 1 and a new load at 40 s raises the serial to 2: the first entry
// gets hidden = 40 and a second one starts with shown = 40.
void VorlaneAdsManager::recordOnScreen() {
    const double now = world().time().timeAsDouble();
    for (BannerProvider* provider : providers()) {
        if (!provider) continue;
        const std::string_view name = provider->providerName();
        auto open = std::ranges::find_if(shown_, [&](const Shown& s) { return s.provider == name && !s.hidden; });
        const bool onScreen = provider->bannerOnScreen();
        const int serial = provider->bannerSerial();
        // A new advertisement in the place of the last one ends that showing.
        if (open != shown_.end() && (!onScreen || open->serial != serial)) {
            open->hidden = now;
            // Reset so that the test below opens the next showing in the same pass.
            open = shown_.end();
        }
        if (onScreen && open == shown_.end()) shown_.push_back({std::string(name), serial, now, std::nullopt});
    }
}

// Replaces the contents of out with one entry per showing, in the order they began; a showing that
// is still open has null as its hidden time.
void VorlaneAdsManager::writeSummary(nlohmann::json& out) const {
    out = nlohmann::json::array();
    for (const Shown& s : shown_)
        out.push_back({{"provider", s.provider}, {"shown", s.shown}, {"hidden", s.hidden ? nlohmann::json(*s.hidden) : nlohmann::json()}});
}

}  // namespace vx
