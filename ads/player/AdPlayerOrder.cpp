// The server's slot order (at start-up and before each show) and the ad-played log with the gap
// it sets before the next advertisement.
#include "ads/player/AdOrderReply.h"
#include "ads/player/AdPlayer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/sdk/Analytics.h"
#include "web/AppQueryForm.h"
#include "web/VLNetwork.h"
#include "web/VLWeb.h"

namespace vx {

namespace {

constexpr float kOrderTimeout1 = 5;
constexpr float kOrderTimeout2 = 15;
// Holds back further requests until the log reply brings the real gap; with no reply or an empty
// one it stays in force.
constexpr float kProvisionalGap = 7;

// Posts the form and waits one frame at a time for the retrieval; the reply, or nothing.
Task retrieve(World& world, std::string url, Form form, std::optional<std::string>& reply) {
    VorlaneWeb::VLWeb& started = VorlaneWeb::VLWeb::Instance(world);
    started.retrieveText(std::move(url), std::move(form), kOrderTimeout1, kOrderTimeout2, true);
    Ref<VorlaneWeb::VLWeb> web = ref(started);
    while (web && !web->status) co_await endOfFrame();
    // The web object can disappear while the task waits. The reply then stays empty, just as after
    // an error, and callers treat both as no answer.
    if (!web) co_return;
    if (!web->error) reply = web->textResult;
    web->destroyInstance();
}

}  // namespace

Task AdPlayer::startupOrderRequest() {
    if (ageVerification) adOrder = adorder::houseOnlyOrder();
    if (now() < listPreCachedTime && !playNow) co_return;

    Form form = VorlaneWeb::appQueryForm(postQuery);
    if (playNow) form.emplace_back("s", "y");
    if (age > 0) form.emplace_back("y", std::to_string(age));
    form.emplace_back("getPrioList", "y");
    if (AdmobIncentiveActive || AdmobIncentiveActiveIOS) form.emplace_back("incentive", "true");

    std::optional<std::string> reply;
    co_await retrieve(world(), AdPriorityURL, std::move(form), reply);
    // Test mode sends the request like any other run but throws the answer away.
    if (!reply || testMode) {
        trace("VAD--- start-up order not received");
        co_return;
    }
    adorder::StartupReply parsed = adorder::parseStartupReply(*reply);
    adOrder = std::move(parsed.order);
    // From then on GetMyAdsPriorityList no longer asks the server and goes straight to the show
    // with the order in place.
    if (parsed.dontGetPrioList) getPrioList = false;
    trace("VAD--- start-up order: " + *reply);
}

void AdPlayer::endCycleWithoutAd() {
    showingAd = adSeen = showTheAd = adStarted = backFromPause = incentive = false;
    actualAd = delayFrames = 0;
    setAudioPaused(world(), false);
    answerRequests();
}

Task AdPlayer::GetMyAdsPriorityList() {
    // The wait ends only once the clock is past the stored time: at 100 with 100 stored the
    // request still goes unserved. playNow skips the wait.
    if (!(timeToWaitTillNewList < now()) && !playNow) {
        trace("VAD--- still waiting for the next list: no ad");
        endCycleWithoutAd();
        co_return;
    }
    if (getPrioList) {
        if (ageVerification) adOrder = adorder::houseOnlyOrder();
        if (!(now() < listPreCachedTime && !playNow)) {
            loadingStatus();
            Form form = VorlaneWeb::appQueryForm(postQuery);
            if (playNow) form.emplace_back("s", "y");
            if (AdmobIncentiveActive || AdmobIncentiveActiveIOS) form.emplace_back("incentive", "true");
            if (age > 0) form.emplace_back("y", std::to_string(age));
            std::optional<std::string> reply;
            co_await retrieve(world(), AdPriorityURL, std::move(form), reply);
            if (reply && !testMode) {
                adOrder = adorder::parseShowTimeReply(*reply);
                const std::optional<int> gap = adorder::gapOf(adOrder[0]);
                // A first token "x:45" at second 100 blocks ordinary requests until 145; no colon,
                // 0 or a negative number lifts the wait.
                timeToWaitTillNewList = gap && *gap > 0 ? now() + static_cast<float>(*gap) : 0;
                trace("VAD--- order: " + *reply);
            }
        }
    }
    // Reached with or without a new list, so after a failed fetch the order already in place is
    // walked.
    internalShowAd();
}

Task AdPlayer::adPlayedLog(std::string adnetwork, std::string ad_id) {
    if (!VorlaneWeb::VLNetwork::VLOnline(world())) co_return;
    // Set before the request goes out, so that a show asked for during the retrieval is held back
    // too. Offline the method has left already and the earlier time stands.
    timeToWaitTillNewList = now() + kProvisionalGap;
    Form form{{"ad_network", adnetwork}, {"ad_id", ad_id}};
    const Form query = VorlaneWeb::appQueryForm(postQuery, "own_apps");
    form.insert(form.end(), query.begin(), query.end());

    std::optional<std::string> reply;
    co_await retrieve(world(), "https://" + adPlayedLogURL, std::move(form), reply);
    if (reply && !reply->empty()) {
        const int gap = adorder::parseSeconds(*reply);
        // Text that is no number counts as 0 here and clears the wait, provisional gap included.
        timeToWaitTillNewList = gap > 0 ? now() + static_cast<float>(gap) : 0;
    }
    if (auto* analytics = world().system<Analytics>()) analytics->logEvent("interstitial", "ad_network", adnetwork);
}

}  // namespace vx
