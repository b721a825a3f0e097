#pragma once
// The ad player as the game scene places it ("VorlaneVideoAds" with its pages), on the test
// world of AdsFixture, with helpers to wait for its start-up and to run show cycles.
#include <functional>

#include "ads/player/AdPlayer.h"
#include "ads/player/VideoAdsObject.h"
#include "engine/core/World.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/RewardBasedVideoAd.h"
#include "house/vorlaneInterstitial.h"
#include "house/vorlaneNoConnection.h"
#include "tests/ads/AdsFixture.h"

namespace vx::test {

class PlayerFixture : public AdsFixture {
protected:
    // Builds "VorlaneVideoAds"; `configure` sets fields before the components wake up.
    AdPlayer& makePlayer(const std::function<void(AdPlayer&)>& configure = {}, VideoAdsSettings settings = {}) {
        if (settings.adOrder.empty()) settings.adOrder = {"admobinterstitial", "adxinterstitial", "vorlaneinterstitial"};
        if (settings.adMobIncentivePublisherId.empty()) settings.adMobIncentivePublisherId = kRewardedUnit;
        settings.noConnectionSeconds = 2;
        AdPlayer* player = nullptr;
        w_->build([&] {
            SceneObject& ads = buildVideoAds(w_.world(), settings);
            player = ads.getComponent<AdPlayer>();
            player->watchdogSeconds = 3;
            if (configure) configure(*player);
        });
        player_ = player;
        return *player;
    }

    // Runs until the start-up task has prepared the slots and the first ones are loaded.
    bool startedUp(const std::function<bool()>& ready) { return runPacedUntil(ready, 4); }
    bool interstitialLoaded() const { return player_->adMobInterstitial && player_->adMobInterstitial->isLoaded(); }

    bool answered(const Requester& r, size_t count = 1, double limit = 5) {
        return runPacedUntil([&] { return r.answers.size() >= count; }, limit);
    }

    // Lets the advertisement on screen run out and closes it as the viewer would.
    void watchAndClose() {
        ASSERT_TRUE(runPacedUntil([&] { return sdk_->overlay() != nullptr; }, 3)) << "no advertisement came up";
        ASSERT_TRUE(runPacedUntil([&] { return sdk_->overlay()->finished(); }, 3));
        w_.runFrames(1);
        sdk_->closeAd();
    }

    const std::vector<AdPlayer::AdRecord>& records() const { return player_->records(); }

    AdPlayer* player_ = nullptr;
};

}  // namespace vx::test
