// The ad player's creation and start-up: ids and their defaults, the order of the start-up
// request switching the slots on, the spacing of the first loads, retries, the age facts.
#include <gtest/gtest.h>

#include "ads/player/AdxCodeChanger.h"
#include "tests/ads/player/PlayerFixture.h"

namespace vx::test {
namespace {

class StartUpTest : public PlayerFixture {
protected:
    // Loads as they go out, with the world's real time.
    void recordLoads() {
        // Stores the unit with the world's real time in seconds, so that the distance between two
        // loads can be measured.
        loadsConnection_ = sdk_->loadStarted.add([this](const std::string& unit) {
            loads_.push_back({unit, w_->time().realtimeAsDouble()});
        });
    }
    size_t loadsOf(const std::string& unit) const {
        return static_cast<size_t>(std::count_if(loads_.begin(), loads_.end(), [&](const auto& l) { return l.first == unit; }));
    }
    // Counts the requests that carry getPrioList, which are those of the start-up and not of a
    // show cycle.
    size_t startupOrderRequests() {
        size_t n = 0;
        for (const auto& e : received("/android/ad/videoad/videoad_quorvel_android.pl")) n += field(e, "getPrioList").has_value();
        return n;
    }

    std::vector<std::pair<std::string, double>> loads_;
    Event<const std::string&>::Connection loadsConnection_;
};

TEST_F(StartUpTest, TheStartUpOrderSwitchesOnTheSlotsItNames) {
    // The leading entry names no slot: it turns getPrioList off. Its place in the order is emptied
    // but not removed, so admobinterstitial stays at index 1.
    writeContent({{"videoad", {{"startup_order", {"DONTgetPrioList", "admobinterstitial", "vorlaneinterstitial"}}}}});
    makeGlobal();
    AdPlayer& player = makePlayer();
    ASSERT_TRUE(startedUp([&] { return interstitialLoaded(); }));
    EXPECT_TRUE(player.AdmobActive);
    EXPECT_FALSE(player.AdxActive) << "absent from the order: off for the run";
    EXPECT_FALSE(player.adxInterstitial);
    EXPECT_FALSE(player.getPrioList);
    EXPECT_EQ(player.adOrder[0], "");
    EXPECT_EQ(player.adOrder[1], "admobinterstitial");
    EXPECT_TRUE(player.object().getComponentInChildren<vorlaneInterstitial>()->interstitialActive);
    // own_apps is present but empty here, and the fields keep this order, since the whole string
    // is compared.
    EXPECT_EQ(player.postQuery, "own_apps=&app_ver=1.0&app_name=test&app_id=com.t.app");
    const auto sent = received("/android/ad/videoad/videoad_quorvel_android.pl");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "app_id"), "com.t.app");
    EXPECT_EQ(field(sent[0], "getPrioList"), "y");
    EXPECT_FALSE(field(sent[0], "y")) << "no year of birth";
}

TEST_F(StartUpTest, FirstLoadsGoOutAFifthOfASecondApartInTheirOrder) {
    // The order names all six slots, because a slot it leaves out is switched off and would send
    // no load.
    writeContent({{"videoad",
                   {{"startup_order", {"admobinterstitial", "admobincentive", "adxinterstitial", "adxinterstitial1",
                                       "adxinterstitial2", "adxinterstitial3"}}}}});
    makeGlobal();
    recordLoads();
    // Each extra exchange slot gets a unit of its own, so its load can be told from the others.
    makePlayer([](AdPlayer& p) {
        p.AdmobIncentiveActive = true;
        p.adxPublisherId1 = "t/x1";
        p.adxPublisherId2 = "t/x2";
        p.adxPublisherId3 = "t/x3";
    });
    ASSERT_TRUE(runPacedUntil([&] { return loads_.size() >= 6; }, 4));
    const std::vector<std::string> units = {kInterstitialUnit, kRewardedUnit, kAdxUnit, "t/x1", "t/x2", "t/x3"};
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(loads_[i].first, units[i]);
        if (i > 0) {
            // A load goes out on a frame, so the distance may miss 0.2 s by one frame of 1/60 s:
            // about 0.183 to 0.217 s passes. The tiny addition absorbs rounding.
            EXPECT_NEAR(loads_[i].second - loads_[i - 1].second, 0.2, 1.0 / 60 + 1e-6) << units[i];
        }
    }
}

TEST_F(StartUpTest, AUnitThatAlwaysFailsLoadsOncePlusFiveRetriesThenNoMore) {
    writeContent({{"videoad", {{"startup_order", {"admobinterstitial"}}}}});
    makeGlobal();
    recordLoads();
    AdPlayer& player = makePlayer([](AdPlayer& p) { p.adMobPublisherId = kBrokenUnit; });
    // Six loads are the first one plus five retries. The further second that follows would bring
    // out a seventh.
    ASSERT_TRUE(runPacedUntil([&] { return loadsOf(kBrokenUnit) >= 6; }, 5));
    runPacedFor(1);
    EXPECT_EQ(loadsOf(kBrokenUnit), 6u);
    EXPECT_EQ(player.correctErrorsTimesAdmob, 5);
    // A rotation loads again, without a new budget: its failure stays unanswered.
    player.OnRotateAdmob();
    runPacedFor(1);
    // Six before the rotation and one from it make seven. The retry counter stayed at 5, so this
    // failure leads to no further load.
    EXPECT_EQ(loadsOf(kBrokenUnit), 7u);
}

TEST_F(StartUpTest, AFamilyAppWithoutAgeVerificationAsksNothingAndKeepsTheScenesSwitches) {
    // Set on the global object before the player is made, so the start-up finds it from its first
    // frame.
    makeGlobal().familyApp = true;
    AdPlayer& player = makePlayer();
    ASSERT_TRUE(startedUp([&] { return interstitialLoaded(); }));
    EXPECT_EQ(startupOrderRequests(), 0u);
    // With no order from the server nothing switches a slot off, unlike the start-up whose order
    // leaves the exchange slot out.
    EXPECT_TRUE(player.AdxActive);
    EXPECT_TRUE(player.adxInterstitial);
}

TEST_F(StartUpTest, OfflineTheNetworkSlotsStayOffForTheRun) {
    // Offline before the player exists, so the start-up request itself fails and no slot gets
    // switched on by an answer.
    net_->client().setOffline(true);
    makeGlobal();
    AdPlayer& player = makePlayer();
    runPacedFor(0.5);
    EXPECT_FALSE(player.AdmobActive || player.AdxActive || player.AdxActive1 || player.AdmobIncentiveActive);
    EXPECT_FALSE(player.adMobInterstitial);
    // The house interstitial stays on: only the network slots are given up.
    EXPECT_TRUE(player.object().getComponentInChildren<vorlaneInterstitial>()->interstitialActive);
}

TEST_F(StartUpTest, WithAgeVerificationItWaitsForTheYearOfBirthAndSendsIt) {
    // Age verification is on, and the year 0 means that none has been given yet.
    GlobalVariables& global = makeGlobal(true, 0);
    AdPlayer& player = makePlayer();
    runPacedFor(0.5);
    EXPECT_EQ(startupOrderRequests(), 0u);
    EXPECT_FALSE(player.adMobInterstitial);
    const int year = localCalendarYear() - 14;
    // Entered while the player is already waiting, so the player must keep looking at the global
    // object. A year 14 back gives over13 but not over16.
    global.ageVerifYear = year;
    ASSERT_TRUE(startedUp([&] { return interstitialLoaded(); }));
    EXPECT_EQ(player.age, year);
    EXPECT_TRUE(player.over13);
    EXPECT_FALSE(player.over16);
    const auto sent = received("/android/ad/videoad/videoad_quorvel_android.pl");
    // One request in all: the waiting sends nothing ahead, and the year goes out with the first.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "y"), std::to_string(year));
}

TEST_F(StartUpTest, ASecondAdPlayerRemovesItselfAndTheFirstKeepsServing) {
    makeGlobal();
    AdPlayer& first = makePlayer();
    // Built directly, not through makePlayer, which would set up the new player's component and
    // make player_ point at it. The second object is marked destroyed before buildVideoAds
    // returns.
    SceneObject& second = buildVideoAds(w_.world(), {});
    EXPECT_TRUE(second.isDestroyed());
    w_.runFrames(1);
    std::vector<AdPlayer*> players;
    w_->findObjectsOfType(players);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], &first);
    // The first player lives in the world's kept scene rather than in a loaded one, so it stays
    // when scenes change.
    EXPECT_EQ(first.object().sceneHandle(), World::kKeptScene);
}

TEST_F(StartUpTest, EmptyIdsTakeTheirDefaultsAndTheStoreVariantsWinInOrder) {
    struct Case {
        const char* buildId;
        const char* amazon;
        const char* huawei;
        const char* unit;
    };
    // A store's unit needs both the word in the build id and a unit that is not empty. With both
    // words present Huawei wins over Amazon; com.t.huawei with an empty Huawei unit falls back to
    // the default, not to Amazon's.
    const Case cases[] = {{"com.t.app", "u/amazon", "u/huawei", AdPlayer::kDefaultInterstitialUnit.data()},
                          {"com.t.amazon.huawei", "u/amazon", "u/huawei", "u/huawei"},
                          {"com.t.amazon", "u/amazon", "", "u/amazon"},
                          {"com.t.huawei", "u/amazon", "", AdPlayer::kDefaultInterstitialUnit.data()}};
    GlobalVariables& global = makeGlobal();
    global.familyApp = true;  // no order needed
    for (const Case& c : cases) {
        global.global_app_build_id = c.buildId;
        AdPlayer& player = makePlayer([&](AdPlayer& p) {
            p.adMobPublisherIdAmazon = c.amazon;
            p.adMobPublisherIdHuawei = c.huawei;
        });
        EXPECT_EQ(player.adMobIncentivePublisherId, kRewardedUnit);
        // The exchange unit is known as soon as the player is built, before a frame runs. The
        // interstitial unit checked below is given a tenth of a second to settle.
        EXPECT_EQ(player.adxPublisherId, "vxads-unit/adx/first-world") << "English: the first world's unit";
        runPacedFor(0.1);
        EXPECT_EQ(player.adMobPublisherId, c.unit) << c.buildId;
        // The next round needs the place free, since a player built while this one lives would
        // remove itself.
        w_->destroy(&player.object());
        w_.runFrames(1);
    }
}

TEST_F(StartUpTest, TheExchangeUnitFollowsTheSystemLanguage) {
    struct Case {
        SystemLanguage language;
        const char* unit;
    };
    for (const Case& c : {Case{SystemLanguage::Japanese, "vxads-unit/adx/first-world"},
                          Case{SystemLanguage::Hebrew, "vxads-unit/adx/second-world"},
                          Case{SystemLanguage::Korean, "vxads-unit/adx/second-world"},
                          Case{SystemLanguage::Polish, "vxads-unit/adx/third-world"}}) {
        // Set before the player is built, because the unit is already chosen when makePlayer
        // returns. No global object is made, so the choice rests on the language alone.
        w_->platform().systemLanguage = c.language;
        AdPlayer& player = makePlayer();
        EXPECT_EQ(player.adxPublisherId, c.unit);
        w_->destroy(&player.object());
        w_.runFrames(1);
    }
}

TEST_F(StartUpTest, AWeakDeviceLosesTheExcludedSlotsAndTakesItsOwnUnit) {
    // Two processors are enough to count as a weak device here; this is set before the player
    // wakes up and judges the device.
    w_->platform().device.processorCount = 2;
    makeGlobal();
    AdPlayer& player = makePlayer([](AdPlayer& p) {
        // The switches name the slots to give up on a weak device. The interstitial slot is not
        // among them: it stays on and only changes its unit.
        p.AdxExcludeWithBadDevice = true;
        p.VorlaneInterstitialExcludeWithBadDevice = true;
        p.AdmobCodeForBadDeviceAndroid = kAdxUnit;
    });
    // The interstitial still loads, now with the unit meant for weak devices.
    ASSERT_TRUE(startedUp([&] { return interstitialLoaded(); }));
    EXPECT_TRUE(player.weakDevice());
    EXPECT_FALSE(player.AdxActive);
    EXPECT_FALSE(player.adxInterstitial);
    EXPECT_FALSE(player.VorlaneInterstitialActive);
    EXPECT_EQ(player.adMobPublisherId, kAdxUnit);
}

}  // namespace
}  // namespace vx::test
