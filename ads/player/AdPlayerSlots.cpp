// The network slots: five interstitials and the shared rewarded video of the mobile-ads SDK,
// each keeping one advertisement loaded, and the slot of the Windows host. One table holds what
// differs between the members of the family; every operation works through it.
#include "ads/player/AdPlayer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/RewardBasedVideoAd.h"
#include "engine/ui/UiInputReceiver.h"

namespace vx {

namespace {

// Keeps the network slots supplied and puts their advertisements on screen. createAndLoad makes a
// slot's object, subscribes to its events and queues the load; reserveAndLoad spaces the loads
// through the shared waitTimeUntilStarInitGoogle. The walk calls showSlot once to show and once
// more after the return, and the second call orders the replacement. Events come back through
// onSlotFailed, which tries again a limited number of times, and onSlotClosed, which lets update()
// or the resume finish the cycle. The Windows slot has the same two phases but works through host
// events.
constexpr float kLoadSpacing = 0.2f;  // s of real time between two loads of the ad player
// Failures found with a count of 0 to 4 re-create the slot; with the count at 5 it is left as it
// is.
constexpr int32_t kRetries = 5;

// One row per slot, naming the AdPlayer members it uses. Pointers to members let one function read
// and write the right fields through this->*.
struct SlotFields {
    const char* token;
    const char* logName;
    std::shared_ptr<sdk::InterstitialAd> AdPlayer::*ad;  // null for the rewarded video
    std::string AdPlayer::*unit;
    bool AdPlayer::*active;
    bool AdPlayer::*exclusion;  // null: no weak-device exclusion
    int32_t AdPlayer::*errors;
    bool unitMayBeEmpty;  // an empty unit means the slot is never created or shown
};

using P = AdPlayer;

// The slot's value is the row index, with no range check, so the rows must stand in the order of
// the Slot enumeration. A new slot needs its row at the matching place.
const SlotFields& fieldsOf(AdPlayer::Slot slot) {
    static const SlotFields kSlots[] = {
        {"admobinterstitial", "admob", &P::adMobInterstitial, &P::adMobPublisherId, &P::AdmobActive, nullptr,
         &P::correctErrorsTimesAdmob, false},
        {"admobincentive", "admob", nullptr, &P::adMobIncentivePublisherId, &P::AdmobIncentiveActive,
         &P::AdmobIncentiveExcludeWithBadDevices, &P::correctErrorsTimesAdmobIncentive, false},
        {"adxinterstitial", "adx", &P::adxInterstitial, &P::adxPublisherId, &P::AdxActive, &P::AdxExcludeWithBadDevice,
         &P::correctErrorsTimesAdx, false},
        {"adxinterstitial1", "adx", &P::adxInterstitial1, &P::adxPublisherId1, &P::AdxActive1,
         &P::AdxExcludeWithBadDevice, &P::correctErrorsTimesAdx1, true},
        {"adxinterstitial2", "adx", &P::adxInterstitial2, &P::adxPublisherId2, &P::AdxActive2,
         &P::AdxExcludeWithBadDevice, &P::correctErrorsTimesAdx2, true},
        {"adxinterstitial3", "adx", &P::adxInterstitial3, &P::adxPublisherId3, &P::AdxActive3,
         &P::AdxExcludeWithBadDevice, &P::correctErrorsTimesAdx3, true},
    };
    return kSlots[static_cast<size_t>(slot)];
}

constexpr const char* kWindows = "windowsinterstitial";

// Calls the handlers in their stored order; with none registered it does nothing.
void raise(const AdPlayer::HostEvent& event, AdPlayer& player) {
    for (const auto& handler : event) handler(player);
}

}  // namespace

// ---- Create and load

void AdPlayer::createAndLoad(Slot slot) {
    const SlotFields& f = fieldsOf(slot);
    if (slot == Slot::Incentive) {
        if (weakDevice() && AdmobIncentiveExcludeWithBadDevices) {
            // Switching the slot off, not just leaving, makes readiness and rotate pass over it
            // from now on.
            AdmobIncentiveActive = AdmobIncentiveActiveIOS = false;
            return;
        }
        // The SDK has one shared rewarded video, so the player points to it and creates no object
        // of its own.
        adMobIncentive = &sdk::RewardBasedVideoAd::Instance(world());
    } else {
        // Leaves before an object exists; readiness makes the same test, so the walk does not ask
        // for this slot again and again.
        if (f.unitMayBeEmpty && (this->*f.unit).empty()) return;
        if (f.exclusion && weakDevice() && this->*f.exclusion) {
            this->*f.active = false;
            return;
        }
        this->*f.ad = sdk::InterstitialAd::create(world(), this->*f.unit);
    }
    // The handlers are in place before the load is queued, so that its result cannot be missed.
    subscribe(slot);
    sdk::AdRequestBuilder builder;
    setAgePermissions(builder);
    reserveAndLoad(slot, builder);
}

void AdPlayer::reserveAndLoad(Slot slot, sdk::AdRequestBuilder builder) {
    // Each load takes the next free time. Three calls at 10 s, with nothing reserved later, load
    // at 10.2, 10.4 and 10.6 s; after a quiet spell the count starts from now() again.
    const float loadTime = std::max(waitTimeUntilStarInitGoogle, now()) + kLoadSpacing;
    waitTimeUntilStarInitGoogle = loadTime;
    startTask(waitLoadAd(slot, loadTime, std::move(builder)));
}

Task AdPlayer::waitLoadAd(Slot slot, float loadTime, sdk::AdRequestBuilder builder) {
    co_await until([this, loadTime] { return now() >= loadTime; });
    const SlotFields& f = fieldsOf(slot);
    trace(std::string("VAD--- ") + f.token + " load");
    if (slot == Slot::Incentive) {
        // The object is looked up after the wait, not before: a slot re-created meanwhile loads
        // its current object, and a rewarded video stopped meanwhile is null and skipped.
        if (adMobIncentive) adMobIncentive->loadAd(builder.build(), adMobIncentivePublisherId);
    } else if (const auto& ad = this->*f.ad) {
        ad->loadAd(builder.build());
    }
}

void AdPlayer::subscribe(Slot slot) {
    const SlotFields& f = fieldsOf(slot);
    const std::string name = f.token;
    const LifeTokenPtr& owner = lifeToken();
    sdk::FullScreenAdEvents* events = nullptr;
    // Only the slot's current object speaks for it: an older one that outlived a re-creation
    // is not heard.
    std::weak_ptr<sdk::InterstitialAd> source;
    if (slot == Slot::Incentive) {
        events = &adMobIncentive->events;
    } else {
        events = &(this->*f.ad)->events;
        source = this->*f.ad;
    }
    // The reference is weak because the handlers live inside the advertisement's own events: a
    // shared one would keep the object alive through itself. After a re-creation the slot holds
    // another object, so the comparison fails. The rewarded video is shared and stays current.
    auto current = [this, slot, source] { return slot == Slot::Incentive || this->*fieldsOf(slot).ad == source.lock(); };
    events->loaded.add(owner, [this, name] { trace("VAD--- " + name + " loaded"); });
    events->failedToLoad.add(owner, [this, slot, current](const std::string& message) {
        if (current()) onSlotFailed(slot, message);
    });
    events->opening.add(owner, [this, name] { trace("VAD--- " + name + " opening"); });
    events->closed.add(owner, [this, slot, current] {
        if (current()) onSlotClosed(slot);
    });
    events->leavingApplication.add(owner, [this, name] { trace("VAD--- " + name + " leaving the application"); });
    if (slot == Slot::Incentive)
        adMobIncentive->rewarded.add(owner, [this] {
            trace("VAD--- admobincentive rewarded");
            // The reward has its own event; "closed" alone leaves this false, and rewarded
            // requests are then answered with false.
            isRewarded = true;
        });
}

void AdPlayer::onSlotFailed(Slot slot, const std::string& message) {
    const SlotFields& f = fieldsOf(slot);
    trace(std::string("VAD--- ") + f.token + " failed to load: " + message);
    int32_t& errors = this->*f.errors;
    // Bounds the chain in which a failed load creates an object whose load fails again.
    if (errors > kRetries - 1) return;
    if (slot != Slot::Incentive)
        if (const auto& ad = this->*f.ad) ad->destroy();
    // Makes a new object for an interstitial; for the rewarded video it takes the shared one
    // again, which is why nothing is destroyed for that.
    createAndLoad(slot);
    ++errors;
}

void AdPlayer::onSlotClosed(Slot slot) {
    const SlotFields& f = fieldsOf(slot);
    trace(std::string("VAD--- ") + f.token + " closed");
    // A late or repeated "closed" after the cycle has moved on changes nothing.
    if (!adStarted || onScreen_ != f.token) return;
    // Ends the wait in holdForReward, so the walk need not sit out the whole grace.
    closedSeen_ = true;
    // No frames are left to count: the advertisement is known to be gone.
    delayFrames = 0;
    // Once the app has resumed, the walk is taken up in the next frame; before, the resume does it.
    backFromPause = !appPaused_;
    // The iPhone does not wait for the next frame. When the second phase runs here, resetCycle
    // clears backFromPause, so update() does not take the walk up a second time.
    if (world().platform().runtimePlatform == RuntimePlatform::IPhonePlayer) internalShowAd();
}

// ---- Show, in two phases

void AdPlayer::showSlot(Slot slot) {
    const SlotFields& f = fieldsOf(slot);
    // adSeen stops the nested walks of the in-house pages from starting another advertisement in a
    // cycle that already had one.
    if (!(this->*f.active) || adSeen) return;
    if (!adStarted) {
        if (slot == Slot::Incentive ? !adMobIncentive : !(this->*f.ad)) return;
        // Drops a reward left from an earlier video, so that only this showing can earn one.
        if (slot == Slot::Incentive) isRewarded = false;
        // All of this is set before show(), because onSlotClosed ignores an event unless adStarted
        // and onScreen_ already name the slot.
        adStarted = true;
        delayFrames = 3;
        closedSeen_ = false;
        onScreen_ = shownSlot_ = f.token;
        lastProgress_ = now();
        if (slot == Slot::Incentive) adMobIncentive->show();
        else (this->*f.ad)->show();
        return;
    }
    // Another slot's advertisement is on screen: its own second phase is due, not ours.
    if (onScreen_ != f.token) return;
    // The second phase: with adStarted false, the finishTest after this walk can answer the
    // requests.
    adStarted = false;
    onScreen_.clear();
    ++actualAd;
    // The shared rewarded video keeps its object and handlers and only needs a new load. An
    // interstitial is used up by one showing, so it is destroyed and made anew.
    if (slot == Slot::Incentive) {
        sdk::AdRequestBuilder builder;
        setAgePermissions(builder);
        reserveAndLoad(slot, builder);
    } else {
        if (const auto& ad = this->*f.ad) ad->destroy();
        createAndLoad(slot);
    }
    // Read by finishTest when this call returns to the walk; the requests are answered as seen.
    adSeen = true;
    startTask(adPlayedLog(f.logName, ""));
}

void AdPlayer::WindowsInterstitial() {
    if (!WindowsInterstitalActive || adSeen) return;
    if (!adStarted) {
        adStarted = true;
        delayFrames = 3;
        backFromPause = false;
        onScreen_ = shownSlot_ = kWindows;
        // Input is blocked only when a handler was there to show something; the second phase gives
        // it back.
        if (!ShowWindowsInterstitialEvent.empty()) {
            raise(ShowWindowsInterstitialEvent, *this);
            setUiInput(false);
        }
        return;
    }
    if (onScreen_ != kWindows) return;
    adStarted = false;
    onScreen_.clear();
    ++actualAd;
    setUiInput(true);
    // Cleared before the handlers run, so that a readiness they set again at once is not
    // overwritten.
    InterstitialWindowsReady = false;
    raise(RequestWindowsInterstitialEvent, *this);
    adSeen = true;
    startTask(adPlayedLog("windows", ""));
}

// ---- Rotation, stop and restart

void AdPlayer::rotate(Slot slot) {
    // The rewarded video is only loaded again; its handlers stay subscribed. If it has been
    // stopped, waitLoadAd finds null and does nothing.
    if (slot == Slot::Incentive) {
        if (!AdmobIncentiveActive) return;
        sdk::AdRequestBuilder builder;
        setAgePermissions(builder);
        reserveAndLoad(slot, builder);
        return;
    }
    const SlotFields& f = fieldsOf(slot);
    if (!(this->*f.active)) return;
    if (const auto& ad = this->*f.ad) ad->destroy();
    createAndLoad(slot);
}

void AdPlayer::stopSlot(Slot slot) {
    if (slot == Slot::Incentive) {
        // Only the player's pointer goes, as the object belongs to the SDK. The next rewarded walk
        // sees no object and creates the slot again.
        adMobIncentive = nullptr;
        return;
    }
    // The destroyed object stays in the slot until createAndLoad puts a new one in its place.
    if (const auto& ad = this->*fieldsOf(slot).ad) ad->destroy();
}

void AdPlayer::restartSlot(Slot slot) { createAndLoad(slot); }

void AdPlayer::StopAllInterstitial() {
    if (adstopped) return;
    // The rewarded video is not in this list, nor in the one for the restart, so it stays
    // available while the interstitials are stopped.
    for (Slot slot : {Slot::Admob, Slot::Adx, Slot::Adx1, Slot::Adx2, Slot::Adx3}) {
        const SlotFields& f = fieldsOf(slot);
        if (this->*f.active && !(f.unitMayBeEmpty && (this->*f.unit).empty())) stopSlot(slot);
    }
    // update() now takes no walk up, and the next request restarts the slots first.
    adstopped = true;
    trace("VAD--- AD stopped");
}

void AdPlayer::RestartAllInterstitial() {
    if (!adstopped) return;
    for (Slot slot : {Slot::Admob, Slot::Adx, Slot::Adx1, Slot::Adx2, Slot::Adx3}) {
        const SlotFields& f = fieldsOf(slot);
        // The new objects load one after another: with five slots restarted at 100 s, the last
        // load begins at about 101 s. The request that caused the restart may therefore find none
        // of them ready.
        if (this->*f.active && !(f.unitMayBeEmpty && (this->*f.unit).empty())) restartSlot(slot);
    }
    adstopped = false;
    trace("VAD--- AD restartet");
}

void AdPlayer::StopOnBadDeviceInterstitial() {
    if (weakDevice()) StopAllInterstitial();
}

// ---- The Windows host

void AdPlayer::InterstitialStatusResult(const std::string& status) {
    trace("VAD--- Windows interstitial: " + status);
    // The status text is only logged; whatever it says, the close handlers run.
    raise(CloseWindowsInterstitialEvent, *this);
    delayFrames = 0;
    // Only the Windows slot on screen lets update() go on with the walk. During a pause this stays
    // false, and the resume, finding delayFrames at 0, runs the walk itself.
    backFromPause = adStarted && onScreen_ == kWindows && !appPaused_;
}

void AdPlayer::InterstitialErrorReceived(const std::string& error) {
    trace("VAD--- Windows interstitial error: " + error);
    delayFrames = 0;
    backFromPause = adStarted && onScreen_ == kWindows && !appPaused_;
}

void AdPlayer::setUiInput(bool on) {
    if (on) {
        // Switches on just the receivers that the "off" call switched off; one destroyed since
        // then has an empty reference and is skipped.
        for (const Ref<UiInputReceiver>& receiver : grObjects)
            if (receiver) receiver->setEnabled(true);
        grObjects.clear();
        return;
    }
    std::vector<UiInputReceiver*> receivers;
    world().findObjectsOfType(receivers);
    // Off and on must alternate: a second "off" empties the list, and the receivers disabled by
    // the first would not come back.
    grObjects.clear();
    for (UiInputReceiver* receiver : receivers) {
        // A receiver that was already disabled is not noted, so it stays disabled afterwards.
        if (!receiver->enabled()) continue;
        receiver->setEnabled(false);
        grObjects.push_back(ref(receiver));
    }
}

// ---- The family's named operations

void AdPlayer::CreateAndLoadInterstitial() { createAndLoad(Slot::Admob); }
void AdPlayer::AdxCreateAndLoadInterstitial() { createAndLoad(Slot::Adx); }
void AdPlayer::AdxCreateAndLoadInterstitial1() { createAndLoad(Slot::Adx1); }
void AdPlayer::AdxCreateAndLoadInterstitial2() { createAndLoad(Slot::Adx2); }
void AdPlayer::AdxCreateAndLoadInterstitial3() { createAndLoad(Slot::Adx3); }
void AdPlayer::CreateAndLoadIncentive() { createAndLoad(Slot::Incentive); }
// The walk calls these for both phases; showSlot tells them apart by adStarted and onScreen_.
void AdPlayer::AdmobInterstitial() { showSlot(Slot::Admob); }
void AdPlayer::AdxInterstitial() { showSlot(Slot::Adx); }
void AdPlayer::AdxInterstitial1() { showSlot(Slot::Adx1); }
void AdPlayer::AdxInterstitial2() { showSlot(Slot::Adx2); }
void AdPlayer::AdxInterstitial3() { showSlot(Slot::Adx3); }
void AdPlayer::AdmobIncentive() { showSlot(Slot::Incentive); }
// Used by the orientation watch for all slots and by the watchdog for the one that failed to
// report.
void AdPlayer::OnRotateAdmob() { rotate(Slot::Admob); }
void AdPlayer::OnRotateAdx() { rotate(Slot::Adx); }
void AdPlayer::OnRotateAdx1() { rotate(Slot::Adx1); }
void AdPlayer::OnRotateAdx2() { rotate(Slot::Adx2); }
void AdPlayer::OnRotateAdx3() { rotate(Slot::Adx3); }
void AdPlayer::OnRotateAdmobInc() { rotate(Slot::Incentive); }
// Stopping a single slot does not set adstopped, so a later request does not restart it by itself.
void AdPlayer::AdmobStop() { stopSlot(Slot::Admob); }
void AdPlayer::AdmobRestart() { restartSlot(Slot::Admob); }
void AdPlayer::AdxStop() { stopSlot(Slot::Adx); }
void AdPlayer::AdxRestart() { restartSlot(Slot::Adx); }
void AdPlayer::AdxStop1() { stopSlot(Slot::Adx1); }
void AdPlayer::AdxRestart1() { restartSlot(Slot::Adx1); }
void AdPlayer::AdxStop2() { stopSlot(Slot::Adx2); }
void AdPlayer::AdxRestart2() { restartSlot(Slot::Adx2); }
void AdPlayer::AdxStop3() { stopSlot(Slot::Adx3); }
void AdPlayer::AdxRestart3() { restartSlot(Slot::Adx3); }
// StopAllInterstitial leaves the rewarded video out, so it is stopped and restarted on its own
// through this pair.
void AdPlayer::AdmobIncentiveStop() { stopSlot(Slot::Incentive); }
void AdPlayer::AdmobIncentiveRestart() { restartSlot(Slot::Incentive); }

}  // namespace vx
