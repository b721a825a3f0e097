// The banner manager over the real adapters and house banners, against the ad network and the
// house-ads endpoint of the in-process server: the order and its fallbacks, the watch of the
// active provider, the 60 s pass, the offline banner, the suppressions, the placement and the
// run summary.
#include "ads/banner/VorlaneAdsManager.h"

#include <gtest/gtest.h>

#include "consent/VLGDPRSettings.h"
#include "engine/net/NetSystem.h"
#include "shell/DebugStreamer.h"
#include "tests/ads/banner/BannerFixture.h"

namespace vx::test {
namespace {

class VorlaneAdsManagerTest : public BannerFixture {};

// Needs no world, because the parser is static. Only the values and their order matter: the keys
// a1 to a7 do not appear in the result, so the first list begins with code 7.
TEST(VorlaneAdsManagerOrder, ParsesThePairList) {
    struct Case {
        const char* pairs;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {"a1=7&a2=1&a3=2&a4=3&a5=4&a6=5&a7=6", {7, 1, 2, 3, 4, 5, 6}},
        {"=5&b=2", {2}},          // a piece without a key is skipped
        {"a=x&b=3&c", {0, 3, 0}},  // no number: code 0
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(VorlaneAdsManager::parsePairList(c.pairs), c.codes) << c.pairs;
}

// A code becomes the index code - 1 if the array has that entry, and 0 otherwise. With three
// entries, code 3 gives 2 and code 4 gives 0, so a longer order from outside never indexes past
// the end.
TEST_F(VorlaneAdsManagerTest, CodesBeyondTheProviderArrayFallBackToTheFirstIndex) {
    openMenu();
    manager().priorityAdsProviderCodeArray = {1, 2, 3};
    const int32_t expected[] = {0, 1, 2, 0, 0, 0, 0};
    for (int32_t code = 1; code <= 7; ++code) {
        manager().checkAds(code);
        EXPECT_EQ(manager().activeBanner, expected[code - 1]) << "code " << code;
    }
}

TEST_F(VorlaneAdsManagerTest, FirstPassShowsTheExchangeBannerAtTheBottom) {
    openMenu();
    // Index 6 belongs to code 7, so the pass begins with the exchange.
    EXPECT_EQ(manager().activeBanner, 6);
    ASSERT_TRUE(showing("adx"));
    const auto views = sdk_->bannerViews();
    ASSERT_EQ(views.size(), 1u);
    const Rect r = views[0]->rect();
    EXPECT_FLOAT_EQ(r.y + r.height, 960);
    EXPECT_FLOAT_EQ(r.width, 540);
    EXPECT_EQ(loadsOf(kAdxBanner), 1u);
    const nlohmann::json shown = summary();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["provider"], "adx");
    // A null "hidden" marks a banner that is still on the screen.
    EXPECT_TRUE(shown[0]["hidden"].is_null());
}

TEST_F(VorlaneAdsManagerTest, AFailingProviderMovesThePassOnInTheSameFrame) {
    setBannerUnits(0, 1);
    openMenu();
    // The wait stops as soon as the index changes, so the checks after it see the state of that
    // moment: the next view already made, the failed one already gone.
    ASSERT_TRUE(runPacedUntil([&] { return manager().activeBanner != 6; }));
    // After index 6 comes index 0, as code 1 follows code 7 in the order.
    EXPECT_EQ(manager().activeBanner, 0);
    EXPECT_TRUE(admob()._bannerCreated);
    EXPECT_FALSE(adx()._bannerCreated);  // the failed view is gone
    ASSERT_TRUE(showing("admob"));
}

TEST_F(VorlaneAdsManagerTest, AnEmptyProviderGetsFiveSecondsAndIsThenReplaced) {
    // A load of 60000 ms neither succeeds nor fails during the test, so only the manager's own
    // patience can end the wait.
    setBannerUnits(1, 1, 60000);
    openMenu();
    w_.runFor(1);
    EXPECT_EQ(adx().CheckAd(), "adNotOK");
    EXPECT_GT(manager().giveTheAdSomeTime, 0);
    // 1 + 3.5 = 4.5 seconds, still inside the five; the further second makes 5.5 and passes them.
    w_.runFor(3.5);
    EXPECT_EQ(manager().activeBanner, 6);
    w_.runFor(1);
    EXPECT_EQ(manager().activeBanner, 0);
    EXPECT_TRUE(admob()._bannerCreated);
}

TEST_F(VorlaneAdsManagerTest, EveryProviderFailingStartsTheOrderAgain) {
    setBannerUnits(0, 0);
    // The downloaded banner has to fail as well, or the order would stop at it.
    writeContent({{"faults", {{"/android/ad/houseads/houseads.pl", {{"status", 404}}}}}});
    openMenu();
    // Index 6 is also where the pass starts, so the test first sees it at 1; only then does a
    // return to 6 prove a full round.
    ASSERT_TRUE(runPacedUntil([&] { return manager().activeBanner == 1; }));
    ASSERT_TRUE(runPacedUntil([&] { return manager().activeBanner == 6; }, 10));
    EXPECT_TRUE(onScreen().empty());
}

TEST_F(VorlaneAdsManagerTest, AShowingBannerIsReplacedAfterSixtySeconds) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    const size_t loads = loadsOf(kAdxBanner);
    w_.runFor(30);
    EXPECT_EQ(loadsOf(kAdxBanner), loads);
    // 30 + 31 = 61 seconds, just past the limit.
    w_.runFor(31);
    ASSERT_TRUE(runPacedUntil([&] { return loadsOf(kAdxBanner) > loads; }));
    // The pass starts again at the head of the order instead of moving on to the next provider.
    EXPECT_EQ(manager().activeBanner, 6);
    EXPECT_EQ(onScreen(), std::vector<std::string>{"adx"});
    // The second entry appears once the new banner is on screen, and by then the first one has its
    // "hidden" time.
    ASSERT_TRUE(runPacedUntil([&] { return summary().size() == 2; }));
    EXPECT_NEAR(summary()[0]["hidden"].get<double>(), 61, 1);
}

TEST_F(VorlaneAdsManagerTest, OfflineShowsTheBuiltInBannerAndOnlineReturnsToTheOrder) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    manager().testNoNetwork = true;
    w_.runFrames(2);
    EXPECT_EQ(onScreen(), std::vector<std::string>{"house"});
    EXPECT_FALSE(w_.guiTextures(housePicture_.get()).empty());
    manager().testNoNetwork = false;
    // showing() accepts the exchange banner only when it is alone, so this also waits for the
    // house banner to go.
    ASSERT_TRUE(showing("adx"));
    EXPECT_FALSE(manager().showHouseAdBanner);
    EXPECT_TRUE(w_.guiTextures(housePicture_.get()).empty());

    // The device itself goes offline: seen at the next reachability check.
    net_->client().setOffline(true);
    w_.runFor(6);
    EXPECT_EQ(onScreen(), std::vector<std::string>{"house"});
}

// Each way of suppressing is switched on and off again in turn, so every case begins with the
// exchange banner showing. The third one really loads the listed scene 1 and then the menu; the
// manager outlives both loads, since manager() is asked while the silent scene is open.
TEST_F(VorlaneAdsManagerTest, EverySuppressionHidesAllBannersAndTheBannerComesBack) {
    struct Case {
        const char* name;
        std::function<void(bool)> suppress;
    };
    const Case cases[] = {
        {"dontShowBannerNow", [&](bool on) { manager().dontShowBannerNow = on; }},
        {"dontShowBannerLoading", [&](bool on) { VorlaneAdsManager::dontShowBannerLoading(w_.world()) = on; }},
        {"dontShowBannerOnLevel", [&](bool on) { w_->loadScene(on ? 1 : 0); }},
    };
    openMenu();
    ASSERT_TRUE(showing("adx"));
    for (const Case& c : cases) {
        c.suppress(true);
        w_.runFrames(3);
        EXPECT_TRUE(onScreen().empty()) << c.name;
        EXPECT_TRUE(manager().levelNoAds) << c.name;
        c.suppress(false);
        EXPECT_TRUE(showing("adx")) << c.name;
    }
    std::vector<VorlaneAdsManager*> managers;
    w_->findObjectsOfType(managers);
    EXPECT_EQ(managers.size(), 1u);  // the menu's second copy went
}

TEST_F(VorlaneAdsManagerTest, TheConsentSettingsScreenHoldsTheBannerBackWhileItIsOpen) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    auto& settings = w_->createObject("gdpr settings").addComponent<VorlaneGDPR::VLGDPRSettings>();
    settings.activateSettings();
    // The flag changes within the call itself, without a frame in between, both on opening and on
    // exit.
    EXPECT_TRUE(manager().dontShowBannerNow);
    w_.runFrames(2);
    EXPECT_TRUE(onScreen().empty());
    settings.exit();
    EXPECT_FALSE(manager().dontShowBannerNow);
    EXPECT_TRUE(showing("adx"));
}

TEST_F(VorlaneAdsManagerTest, HiddenDuringAFullScreenAdvertisementAndBackAfter) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    // Stands for the moment a full-screen advertisement opens; activateAds() below is its end.
    manager().deactivateAds();
    w_.runFor(2);
    EXPECT_TRUE(onScreen().empty());
    EXPECT_FALSE(manager().readyToShowAds);
    // Remembered so that the fresh advertisement can be told from the old one, which comes back
    // first under the same provider name.
    const int serial = adx().bannerSerial();
    manager().activateAds();
    ASSERT_TRUE(showing("adx"));
    // A fresh order pass: a new advertisement takes the place of the one shown again meanwhile.
    ASSERT_TRUE(runPacedUntil([&] { return adx().bannerSerial() > serial; }));
    // One more frame before the summary is read, so that the swap is recorded in it.
    w_.runFrames(1);

    const nlohmann::json shown = summary();
    // Three entries from one provider: the banner before the pause, the same banner shown again,
    // and its replacement.
    ASSERT_EQ(shown.size(), 3u) << shown;
    for (const auto& entry : shown) EXPECT_EQ(entry["provider"], "adx");
    // The pause lasted 2 seconds; 1.9 leaves room for the length of a frame.
    EXPECT_GT(shown[1]["shown"].get<double>(), shown[0]["hidden"].get<double>() + 1.9);
    // The replacement appears at the moment the old banner goes, so no gap is left on the screen.
    EXPECT_EQ(shown[2]["shown"], shown[1]["hidden"]);
    EXPECT_TRUE(shown[2]["hidden"].is_null());
}

TEST_F(VorlaneAdsManagerTest, NoBannerPlacementRemovesEveryBannerUntilAPlacementComesBack) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    auto& placement = *w_->find("placement")->getComponent<VorlaneBannerController>();
    placement.SetPlacement("nobanner");
    // Long enough for the manager to run on, which shows that it does not bring a banner back by
    // itself.
    w_.runFor(2);
    EXPECT_TRUE(onScreen().empty());
    placement.SetPlacement("top");
    ASSERT_TRUE(showing("adx"));
    EXPECT_FLOAT_EQ(sdk_->bannerViews().front()->rect().y, 0);
}

TEST_F(VorlaneAdsManagerTest, TraceLinesReachTheDebugOverlay) {
    openMenu();
    // Both switches are on before the call whose trace is checked.
    manager().debug = manager().printDebugStreamer = true;
    manager().activateAds();
    // No frame runs in between, so both lines were written within activateAds(), which shows that
    // it starts an order pass at once.
    const auto& lines = DebugStreamer::messages(w_.world());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "VAM - Activate Ads again - Start to show new banner"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "VAM - Check ADX Banner"), lines.end());
}

}  // namespace
}  // namespace vx::test
