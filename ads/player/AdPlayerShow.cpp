// The show cycle: requests, the walk over the order, the two in-house pages, taking the cycle
// up again after the app resumes, keeping the quit menu, quit controller and banners away, the
// backdrop, the orientation watch and the watchdog.
//
// A cycle: request -> order task -> walk -> a slot's first phase puts its advertisement on
// screen (onScreen_ names it) -> the player comes back (app resume, "closed", or the page's own
// report) -> the walk again -> the slot's second phase -> the finish test answers every request
// of the cycle. Only the slot on screen can take the second phase.
#include "ads/player/AdPlayer.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/RewardBasedVideoAd.h"
#include "engine/time/Time.h"
#include "house/ScreenShape.h"
#include "house/vorlaneInterstitial.h"
#include "house/vorlaneNoConnection.h"
#include "web/VLNetwork.h"

namespace vx {

namespace {

// Serves requests for advertisements in cycles: the first request opens one, later ones join it,
// and one outcome answers them together. internalShowAd is the hub, run once to put an
// advertisement up and again to finish it. showingAd spans the cycle, adStarted the time an
// advertisement is up, and adSeen holds the result. update and onApplicationPause decide when the
// walk goes on, from backFromPause, delayFrames and the time of the resume. Menus, banners and
// sound are switched off on the way in and given back on the way out; the watchdog ends a cycle
// whose advertisement vanished without a report.
constexpr float kWalkTimeLimit = 20;  // s of real time after the request; later nothing new starts
constexpr float kRewardGrace = 1;     // s after the resume that a rewarded video's "closed" may take
constexpr int kBackdropDepth = -200000000;
constexpr const char* kInHouse = "vorlaneinterstitial";
constexpr const char* kNoConnection = "vorlanenoconnection";
// Must equal the token in the slot table of AdPlayerSlots.cpp: showSlot copies that one into
// onScreen_, and the reward grace and the watchdog compare it with this.
constexpr const char* kIncentive = "admobincentive";

// The Windows host's slot counts as a network slot here, so a resume takes its walk up again too;
// the two in-house pages do not, since they report their own end.
bool isNetworkToken(const std::string& token) {
    return token == "admobinterstitial" || token == "adxinterstitial" || token == "adxinterstitial1" ||
           token == "adxinterstitial2" || token == "adxinterstitial3" || token == kIncentive ||
           token == "windowsinterstitial";
}

}  // namespace

// ---- Requests

void AdPlayer::VorlaneShowVideoAd(Ref<SceneObject> messageObj) {
    enter(std::move(messageObj), RequestKind::Interstitial, false, false);
}

void AdPlayer::VorlaneShowVideoAdInstant(Ref<SceneObject> messageObj) {
    enter(std::move(messageObj), RequestKind::Interstitial, true, false);
}

void AdPlayer::VorlaneShowVideoAdIncentive(Ref<SceneObject> messageObj) {
    trace("VAD--- Incentive start");
    enter(std::move(messageObj), RequestKind::Rewarded, true, true);
}

void AdPlayer::VorlaneShowVideoAdTimed(Ref<SceneObject> messageObj) {
    // A new gap is drawn on each call. With a wait that began at 100 s and a gap of 60, a call
    // before 160 s is dropped: no record is made and the requester gets no answer.
    const int gap = world().random().range(videoTimedMinWait, videoTimedMaxWait);
    if (now() < waitStartTimeSave + static_cast<float>(gap)) return;
    // request() restarts the wait only when it opens a cycle; this line restarts it also for a
    // timed request that joins a running one.
    waitStartTimeSave = now();
    enter(std::move(messageObj), RequestKind::Timed, false, false);
}

void AdPlayer::enter(Ref<SceneObject> messageObj, RequestKind kind, bool now, bool rewarded) {
    // A request that joins a running cycle must not change what that cycle shows or earns.
    if (!showingAd) {
        playNow = now;
        incentive = rewarded;
        isRewarded = false;
    }
    request(std::move(messageObj), kind);
}

void AdPlayer::VorlaneShowVideoAdForReal(Ref<SceneObject> messageObj) {
    // Takes the kind from the incentive flag as the last enter() left it, and leaves the flag
    // itself alone.
    request(std::move(messageObj), incentive ? RequestKind::Rewarded : RequestKind::Interstitial);
}

void AdPlayer::request(Ref<SceneObject> messageObj, RequestKind kind) {
    // A stopped player is started again by the next request, before the walk looks for
    // advertisement objects.
    if (adstopped) RestartAllInterstitial();
    MessageBackObject = messageObj;
    records_.push_back({world().time().timeAsDouble(), std::nullopt, kind, {}, false, false});
    // The record is kept by index, since records_ may move its elements as it grows. Records must
    // therefore not be removed or reordered while a request is open.
    open_.push_back({std::move(messageObj), kind, records_.size() - 1});
    // A joining request is already in open_, so the finish of the running cycle answers it too.
    if (showingAd) return;

    adSeen = adStarted = backFromPause = false;
    actualAd = delayFrames = 0;
    showingAd = showTheAd = true;
    waitStartTimeSave = playStartTime = now();
    onScreen_.clear();
    shownSlot_.clear();
    closedSeen_ = false;
    // With the no-connection page active the cycle starts even offline, as the walk then has that
    // page to show.
    if (VorlaneWeb::VLNetwork::VLOnline(world()) || VorlaneNoConnectionActive) {
        startTask(GetMyAdsPriorityList());
        return;
    }
    // Nothing can be shown, so the request is answered at once as unseen. showingAd drops first,
    // so that a requester asking again from its answer opens a new cycle instead of joining this
    // one.
    showingAd = false;
    setAudioPaused(world(), false);
    answerRequests();
}

bool AdPlayer::areThereIncentiveAds() const {
    if (!adMobIncentive) {
        trace("VAD--- the rewarded video does not exist yet");
        return false;
    }
    return AdmobIncentiveActive && adMobIncentive->isLoaded();
}

// A level load restarts the timed wait, so timed requests right after it are dropped until a full
// gap has passed.
void AdPlayer::OnLoadingLevel() { waitStartTimeSave = now(); }

// ---- The walk

void AdPlayer::internalShowAd() {
    // Keeps answers back until this call, with any nested one, has returned. Without it a
    // requester asking again from its answer would open a cycle that resetCycle below then wipes
    // out.
    const AnswerHold hold(*this);
    showTheAd = false;
    // An advertisement of a network slot on screen was seen, online or not: its second phase
    // runs even when the connection dropped meanwhile.
    if ((!VorlaneWeb::VLNetwork::VLOnline(world()) || VorlaneNoConnectionStarted) && !networkSlotOnScreen()) {
        if (VorlaneNoConnectionActive) {
            loadingStatus();
            VorlaneNoConnection();
        }
    } else {
        // Goes off before a slot is tried; if none is taken, finishTest turns the sound on again
        // in this same call.
        setAudioPaused(world(), true);
        bool taken = false;
        const int last = static_cast<int>(adOrder.size()) - 1;
        // i only limits the number of tries; the slot tried is the one at actualAd, which keeps
        // its place between the two phases.
        for (int i = actualAd; i <= last && !taken; ++i) {
            // For a request at 100 s, a walk after 120 s starts nothing new. An advertisement
            // already up is exempt, or one watched for longer than the limit could not finish.
            if (now() > playStartTime + kWalkTimeLimit && !adStarted) break;
            if (actualAd < 0 || actualAd > last) break;
            const std::string token = adOrder[static_cast<size_t>(actualAd)];
            switch (readiness(token)) {
            case Readiness::Ready:
                // The quit menu and banners go before the slot is shown. showToken runs either
                // phase; the slot's method picks it from adStarted.
                loadingStatus();
                showToken(token);
                taken = true;
                break;
            case Readiness::NoObject:
                trace("VAD*adOrder[actualAd]: " + token + " NULL REFERENCE EXCEPTION catched! no advertisement object yet");
                // actualAd stays here, so the next pass, if one is left, looks at the same slot
                // again. Its load is queued for at least 0.2 s later.
                createToken(token);
                break;
            case Readiness::NotReady:
                ++actualAd;
                break;
            }
        }
    }
    // Does nothing while an advertisement is up. Otherwise it must come before resetCycle, because
    // the answers are read from adSeen, which the reset clears.
    finishTest();
    const bool offlineUnshown = !VorlaneWeb::VLNetwork::VLOnline(world()) && !VorlaneNoConnectionStarted;
    // An online walk that found nothing skips the reset; request() sets the same state afresh when
    // the next cycle opens.
    if (!adStarted && (adSeen || offlineUnshown)) resetCycle();
}

AdPlayer::Readiness AdPlayer::readiness(const std::string& token) const {
    // While an advertisement is on screen, only its own slot can take its second phase.
    if (adStarted && token != onScreen_) return Readiness::NotReady;
    const bool onScreen = adStarted && token == onScreen_;
    auto network = [&](bool active, const std::shared_ptr<sdk::InterstitialAd>& ad, const std::string* unit) {
        // Checked before the object, so a switched-off slot or one without its unit is passed over
        // and not created by the walk. A rewarded cycle passes over all the interstitials.
        if (incentive || !active || (unit && unit->empty())) return Readiness::NotReady;
        if (!ad) return Readiness::NoObject;
        // The slot on screen is ready whatever isLoaded says, or its second phase might not be
        // reached.
        return ad->isLoaded() || onScreen ? Readiness::Ready : Readiness::NotReady;
    };
    if (token == kIncentive) {
        if (!incentive || !AdmobIncentiveActive) return Readiness::NotReady;
        if (!adMobIncentive) return Readiness::NoObject;
        return adMobIncentive->isLoaded() || onScreen ? Readiness::Ready : Readiness::NotReady;
    }
    if (token == "admobinterstitial") return network(AdmobActive, adMobInterstitial, nullptr);
    if (token == "adxinterstitial") return network(AdxActive, adxInterstitial, nullptr);
    if (token == "adxinterstitial1") return network(AdxActive1, adxInterstitial1, &adxPublisherId1);
    if (token == "adxinterstitial2") return network(AdxActive2, adxInterstitial2, &adxPublisherId2);
    if (token == "adxinterstitial3") return network(AdxActive3, adxInterstitial3, &adxPublisherId3);
    // WindowsInterstitial clears InterstitialWindowsReady only in its second phase, so this slot
    // needs no exception for being on screen.
    if (token == "windowsinterstitial")
        return !incentive && WindowsInterstitalActive && InterstitialWindowsReady ? Readiness::Ready : Readiness::NotReady;
    if (token == kInHouse) {
        const vorlaneInterstitial* page = inHouse();
        return !incentive && VorlaneInterstitialActive && page && !page->isReady.empty() ? Readiness::Ready
                                                                                        : Readiness::NotReady;
    }
    // An unknown token in the order is simply walked past.
    return Readiness::NotReady;
}

void AdPlayer::showToken(const std::string& token) {
    if (token == kIncentive) AdmobIncentive();
    else if (token == "admobinterstitial") AdmobInterstitial();
    else if (token == "adxinterstitial") AdxInterstitial();
    else if (token == "adxinterstitial1") AdxInterstitial1();
    else if (token == "adxinterstitial2") AdxInterstitial2();
    else if (token == "adxinterstitial3") AdxInterstitial3();
    else if (token == "windowsinterstitial") WindowsInterstitial();
    else if (token == kInHouse) VorlaneInterstitial();
}

// The Windows slot and the in-house page are absent because readiness does not report NoObject for
// them.
void AdPlayer::createToken(const std::string& token) {
    if (token == kIncentive) CreateAndLoadIncentive();
    else if (token == "admobinterstitial") CreateAndLoadInterstitial();
    else if (token == "adxinterstitial") AdxCreateAndLoadInterstitial();
    else if (token == "adxinterstitial1") AdxCreateAndLoadInterstitial1();
    else if (token == "adxinterstitial2") AdxCreateAndLoadInterstitial2();
    else if (token == "adxinterstitial3") AdxCreateAndLoadInterstitial3();
}

void AdPlayer::finishTest() {
    // Still on screen: the requests stay open until the second phase or the watchdog clears
    // adStarted.
    if (adStarted) return;
    loadingActivated = false;
    activateBanners();
    activateQuitMenu();
    // Cleared before the answers, so a request made from inside one opens a new cycle.
    showingAd = false;
    setAudioPaused(world(), false);
    answerRequests();
}

void AdPlayer::resetCycle() {
    showingAd = adSeen = showTheAd = adStarted = backFromPause = loadingActivated = false;
    actualAd = delayFrames = 0;
    // finishTest has already emptied the menu reference by now, so this starts no second task.
    activateQuitMenu();
}

// ---- The in-house pages

void AdPlayer::VorlaneInterstitial() {
    if (!VorlaneInterstitialActive || adSeen) return;
    const AnswerHold hold(*this);
    vorlaneInterstitial* page = inHouse();
    if (!adStarted) {
        // The connection is asked for only in the first phase; the page's report further down must
        // count offline too.
        if (!VorlaneWeb::VLNetwork::VLOnline(world()) || !page) return;
        hideQuitController();
        // Keeps onGui from drawing the black backdrop while the page is up.
        interstitialNoBackground = true;
        page->showVlInterstitial();
        adStarted = true;
        onScreen_ = shownSlot_ = kInHouse;
        lastProgress_ = now();
        return;
    }
    // The page's report that it was closed; it counts also when the connection is gone by
    // now, or the cycle would wait for ever.
    if (onScreen_ != kInHouse) return;
    interstitialNoBackground = false;
    adStarted = false;
    onScreen_.clear();
    ++actualAd;
    // Set before the nested walk: the show methods then return at once, so no second advertisement
    // starts, and finishTest records the cycle as seen.
    adSeen = true;
    startTask(quitControllerReactivation());
    internalShowAd();
    // The page may be gone by the time its report arrives; the log entry then has an empty name.
    startTask(adPlayedLog(kInHouse, page ? page->myRedirectFilename : std::string()));
    setAudioPaused(world(), false);
}

void AdPlayer::VorlaneNoConnection() {
    if (!VorlaneNoConnectionActive || adSeen) return;
    const AnswerHold hold(*this);
    if (!adStarted) {
        hideQuitController();
        interstitialNoBackground = true;
        vorlaneNoConnection* page = noConnection();
        // A page that cannot come up (frozen game time) ends the cycle unseen instead of leaving
        // it waiting for a report that never comes.
        if (!page || !page->showNoConnectionInterstitial()) {
            // adStarted and adSeen are both still false, so the calling walk answers the requests
            // as unseen and resets the cycle.
            interstitialNoBackground = false;
            startTask(quitControllerReactivation());
            return;
        }
        // Sends a walk back to this page even if the connection returns meanwhile, and makes
        // onApplicationPause leave the cycle to the page's own report.
        VorlaneNoConnectionStarted = true;
        adStarted = true;
        onScreen_ = shownSlot_ = kNoConnection;
        lastProgress_ = now();
        return;
    }
    if (onScreen_ != kNoConnection) return;
    interstitialNoBackground = false;
    // Left set, it would send the next cycle to this page even when online.
    VorlaneNoConnectionStarted = false;
    adStarted = false;
    onScreen_.clear();
    ++actualAd;
    adSeen = true;
    internalShowAd();
    startTask(adPlayedLog(kNoConnection, "no connection interstitial shown"));
    setAudioPaused(world(), false);
    startTask(quitControllerReactivation());
}

vorlaneInterstitial* AdPlayer::inHouse() const { return object().getComponentInChildren<vorlaneInterstitial>(); }
vorlaneNoConnection* AdPlayer::noConnection() const { return object().getComponentInChildren<vorlaneNoConnection>(); }

// ---- Taking the walk up again

bool AdPlayer::networkSlotOnScreen() const { return adStarted && isNetworkToken(onScreen_); }

bool AdPlayer::holdForReward() const {
    // After a resume at 50 s this holds until 51 s at the latest, and ends sooner when "closed"
    // arrives. It does not apply to other slots.
    return onScreen_ == kIncentive && !closedSeen_ && now() < resumedAt_ + kRewardGrace;
}

void AdPlayer::onApplicationPause(bool paused) {
    appPaused_ = paused;
    if (paused) return;
    // Time spent in the background must not count towards the watchdog's limit.
    lastProgress_ = resumedAt_ = now();
    if (VorlaneNoConnectionStarted) return;
    // The in-house page takes its own resume (a return from its store link).
    if (adStarted && !networkSlotOnScreen()) return;
    if (adStarted) setAudioPaused(world(), true);
    backFromPause = true;
    // While frames are left to wait or the reward is held for, backFromPause stays set and
    // update() takes the walk up later. If "closed" came during the pause, delayFrames is already
    // 0 and the walk runs right here.
    if (delayFrames > 0 || !adStarted || holdForReward()) return;
    backFromPause = false;
    internalShowAd();
}

void AdPlayer::update() {
    orientationWatch();
    watchdog();
    // showTheAd is set from the request until its walk begins, so there is nothing to take up yet.
    if (adstopped || showTheAd) return;
    if (adStarted && backFromPause && delayFrames > 0) {
        --delayFrames;
        // showSlot sets 3; the first frame after the return makes it 2, the second makes it 1 and
        // runs the walk.
        if (delayFrames <= 1) {
            // A rewarded video waits a moment for its "closed", which carries the reward.
            if (holdForReward()) {
                // Ends the countdown but keeps backFromPause, so the test below is made each frame
                // until "closed" arrives or the grace is over.
                delayFrames = 0;
                return;
            }
            backFromPause = false;
            delayFrames = 0;
            internalShowAd();
            // The walk's answers may already have opened a new cycle, whose own walk is still to
            // come.
            if (showTheAd) return;
        }
    }
    // Also serves a "closed" that came without a pause: it sets delayFrames to 0 and backFromPause
    // to true.
    if (adStarted && backFromPause && delayFrames == 0 && !holdForReward()) {
        backFromPause = false;
        internalShowAd();
    }
}

// ---- The watchdog

bool AdPlayer::somethingOnScreen() const {
    if (sdk::MobileAds::of(world()).covering()) return true;
    if (onScreen_ == kInHouse) {
        const vorlaneInterstitial* page = inHouse();
        return page && page->readyToShow;
    }
    if (onScreen_ == kNoConnection) {
        const vorlaneNoConnection* page = noConnection();
        return page && page->adCanvas && page->adCanvas->activeSelf();
    }
    // The Windows host shows its interstitial where we cannot see it.
    return onScreen_ == "windowsinterstitial";
}

void AdPlayer::watchdog() {
    // The clock starts again in every frame that has no advertisement due or shows one, so only an
    // unbroken gap reaches the limit.
    if (!adStarted || appPaused_ || somethingOnScreen()) {
        lastProgress_ = now();
        return;
    }
    if (now() - lastProgress_ < watchdogSeconds) return;
    const AnswerHold hold(*this);
    // A copy, because onScreen_ is cleared before the slot is chosen for reloading.
    const std::string slot = onScreen_;
    world().log().warning("VAD--- watchdog: " + slot + " has had nothing on screen for " +
                          std::to_string(static_cast<int>(watchdogSeconds)) + " s; the cycle ends unseen");
    // adStarted must be false or finishTest would return without answering. adSeen was not set, so
    // the requesters hear that nothing was seen.
    adStarted = backFromPause = interstitialNoBackground = VorlaneNoConnectionStarted = false;
    delayFrames = 0;
    onScreen_.clear();
    // The network slot gets a fresh load for the next cycle; the in-house pages have nothing to
    // reload.
    if (slot == kIncentive) OnRotateAdmobInc();
    else if (slot == "admobinterstitial") OnRotateAdmob();
    else if (slot == "adxinterstitial") OnRotateAdx();
    else if (slot == "adxinterstitial1") OnRotateAdx1();
    else if (slot == "adxinterstitial2") OnRotateAdx2();
    else if (slot == "adxinterstitial3") OnRotateAdx3();
    startTask(quitControllerReactivation());
    finishTest();
    resetCycle();
}

// ---- The orientation watch

void AdPlayer::orientationWatch() {
    const ScreenOrientation current = house::seenOrientation(world().platform());
    // In scene 0 the old value is kept, so a turn made there is still noticed in the first frame
    // of another scene.
    if (current == actualOrientation || world().activeScene().buildIndex == 0) return;
    // Each call skips a slot that is off. The loads do not start together: reserveAndLoad sets
    // them 0.2 s apart.
    OnRotateAdmob();
    OnRotateAdmobInc();
    OnRotateAdx();
    OnRotateAdx1();
    OnRotateAdx2();
    OnRotateAdx3();
    actualOrientation = current;
}

// ---- Keeping the quit menu, the quit controller and the banners away

void AdPlayer::loadingStatus() {
    // Both phases pass through here, but the hiding is needed once; finishTest clears the flag for
    // the next cycle.
    if (loadingActivated) return;
    hideQuitMenu();
    if (SceneObject* banners = world().find("VorlaneAdsManager")) banners->sendMessage("deactivateAds");
    loadingActivated = true;
}

void AdPlayer::hideQuitMenu() {
    setQuitMenu = false;
    SceneObject* menu = world().find("Quit Menu");
    if (!menu) return;
    menu->sendMessage("doNotShowResume", true);
    menu->setActive(false);
    setQuitMenu = true;
    quitMenuObject = ref(menu);
}

void AdPlayer::activateBanners() {
    if (SceneObject* banners = world().find("VorlaneAdsManager")) banners->sendMessage("activateAds");
}

void AdPlayer::activateQuitMenu() {
    if (quitMenuObject) {
        // The task gets its own reference, so emptying the member below does not disturb it and a
        // second call finds nothing to do.
        if (setQuitMenu) startTask(activateQuitMenuLater(quitMenuObject));
        quitMenuObject.reset();
    }
    setQuitMenu = false;
}

Task AdPlayer::activateQuitMenuLater(Ref<SceneObject> menu) {
    myQuitMenu = menu;
    // Real time, so the menu returns even while the game time stands still; it may have been
    // destroyed by then, hence the test.
    co_await realSeconds(0.3);
    if (menu) menu->setActive(true);
}

void AdPlayer::hideQuitController() {
    setQuitButtonController = false;
    SceneObject* controller = world().find("QuitController");
    if (!controller) return;
    controller->setActive(false);
    setQuitButtonController = true;
    quitControllerObject = ref(controller);
}

Task AdPlayer::quitControllerReactivation() {
    // One wait at a time: a second start during the 0.3 s ends here, and the first brings the
    // controller back.
    if (waitActivateQuitSet) co_return;
    waitActivateQuitSet = true;
    loadingActivated = false;
    co_await seconds(0.3);
    waitActivateQuitSet = false;
    if (quitControllerObject) {
        // Only a controller that hideQuitController found and switched off is switched on again.
        if (setQuitButtonController) quitControllerObject->setActive(true);
        quitControllerObject.reset();
    }
    setQuitButtonController = false;
}

// ---- The backdrop

void AdPlayer::onGui() {
    // The backdrop lies behind the network and Windows advertisements only; the in-house pages set
    // interstitialNoBackground.
    if (!adStarted || interstitialNoBackground || !blackTexture) return;
    Gui& gui = world().gui();
    gui.depth = kBackdropDepth;
    gui.drawTexture({0, 0, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())}, blackTexture);
}

}  // namespace vx
