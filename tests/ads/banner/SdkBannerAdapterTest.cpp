// The SDK banner adapters on the mobile-ads stand-in: the age extras of their requests, the
// test requests, the rebuild of the view after a rotation, a scene load or a new position,
// the failed load, and a tap on the banner leaving the app without reaching the game under it.
#include "ads/banner/SdkBannerAdapter.h"

#include <gtest/gtest.h>

#include "shell/Calendar.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/InterstitialAd.h"
#include "tests/ads/banner/BannerFixture.h"

namespace vx::test {
namespace {

// Counts the frames in which the game sees a touch.
class TouchWatcher : public Component {
public:
    // The comparison adds 0 or 1, so two fingers in one frame still count once.
    void update() override { touchedFrames += world().input().touchCount() > 0; }
    int touchedFrames = 0;
};

class SdkBannerAdapterTest : public BannerFixture {
protected:
    // Null when there is no view and also when there are several, so a non-null result proves that
    // exactly one exists.
    std::shared_ptr<sdk::BannerView> view() {
        const auto views = sdk_->bannerViews();
        return views.size() == 1 ? views.front() : nullptr;
    }
    // Changes only what the platform reports; an adapter notices at its next frame, so callers run
    // one afterwards.
    void rotate(int width, int height) {
        w_->platform().screenWidth = width;
        w_->platform().screenHeight = height;
    }
};

// Without verification the age adds nothing, as the five-year case shows. With it, the age picks
// the rating: 6 gives G, 11 gives PG, 14 and 16 give T, 40 gives MA. Ages 6 and 11 also mark the
// request as child-directed, and 14 gets the under-age-of-consent tag instead. At 16 the app's own
// child flag is what sets the mark. The extras are compared as a list, so their order counts:
// families first, rating last.
TEST_F(SdkBannerAdapterTest, AgeExtrasFollowTheVerifiedAge) {
    struct Case {
        bool familyApp, verified;
        int yearsAgo;
        bool tagChild;
        std::vector<std::pair<std::string, std::string>> extras;
        std::optional<bool> childDirected;
    };
    const Case cases[] = {
        {false, false, 30, false, {}, std::nullopt},
        {true, false, 5, false, {{"is_designed_for_families", "true"}}, std::nullopt},
        {false, true, 14, false, {{"tag_for_under_age_of_consent", "true"}, {"max_ad_content_rating", "T"}}, std::nullopt},
        {false, true, 6, false, {{"max_ad_content_rating", "G"}}, true},
        {false, true, 11, false, {{"max_ad_content_rating", "PG"}}, true},
        {false, true, 16, true, {{"max_ad_content_rating", "T"}}, true},
        {true, true, 40, false, {{"is_designed_for_families", "true"}, {"max_ad_content_rating", "MA"}}, std::nullopt},
    };
    // The year is pinned, so the ages worked out from ageVerifYear do not drift with the real
    // calendar.
    setCurrentYear(w_.world(), 2026);
    GlobalVariables& global = makeGlobal();
    for (const Case& c : cases) {
        global.familyApp = c.familyApp;
        global.ageVerification = c.verified;
        global.ageVerifYear = 2026 - c.yearsAgo;
        global.TagForChildDirectedTreatment = c.tagChild;
        sdk::AdRequestBuilder builder;
        const sdk::AdRequest request = SdkBannerAdapter::addAgeExtras(w_.world(), builder).build();
        EXPECT_EQ(request.extras, c.extras) << c.yearsAgo << " years";
        EXPECT_EQ(request.childDirected, c.childDirected) << c.yearsAgo << " years";
    }
}

TEST_F(SdkBannerAdapterTest, ExchangeTestRequestsCarryOnlyTheColourOnTheTestUnit) {
    VorlaneAdxAdapter* adapter = nullptr;
    w_->build([&] {
        adapter = &w_->createObject("probe adx").addComponent<VorlaneAdxAdapter>();
        // Set inside the build callback, so that the unit has already been swapped for the test
        // unit when the build returns.
        adapter->testAdx = true;
    });
    EXPECT_EQ(adapter->adxPublisherId, VorlaneAdxAdapter::kTestUnit);
    makeGlobal(true, 2000);
    const sdk::AdRequest request = adapter->request();
    EXPECT_EQ(request.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "FF0000"}}));
    // childDirected is an optional, so this checks that it is unset; a value of false would fail
    // here.
    EXPECT_FALSE(request.childDirected);
}

TEST_F(SdkBannerAdapterTest, ARotationRebuildsTheViewAtTheSamePosition) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    // The shared pointer keeps the old view object alive, so it can still be asked whether it was
    // destroyed after the adapter has let go of it.
    const auto before = view();
    rotate(960, 540);
    w_.runFrames(1);
    EXPECT_TRUE(before->destroyed());
    // The new view starts loading from nothing, so the adapter is not ready again until that load
    // is done.
    EXPECT_EQ(adx().CheckAd(), "adNotOK");
    ASSERT_TRUE(runPacedUntil([&] { return adx().CheckAd() == "adOK"; }));
    ASSERT_NE(view(), nullptr);  // one view, the old one is not left behind
    const Rect r = view()->rect();
    // The banner sits on the new bottom edge and spans the new width, which a view merely carried
    // over from 540 x 960 would not.
    EXPECT_FLOAT_EQ(r.y + r.height, 540);
    EXPECT_FLOAT_EQ(r.width, 960);
}

TEST_F(SdkBannerAdapterTest, ASceneLoadRebuildsTheView) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    const auto before = view();
    w_->loadScene(0);
    w_.runFrames(2);
    EXPECT_TRUE(before->destroyed());
    EXPECT_TRUE(showing("adx"));
    // The scene's second copy of the manager went without starting banners of its own.
    EXPECT_EQ(sdk_->bannerViews().size(), 1u);
    EXPECT_NE(view(), before);
    // One load for each view: the first one and its replacement. A third would mean that the
    // second manager had asked as well.
    EXPECT_EQ(loadsOf(kAdxBanner), 2u);
}

TEST_F(SdkBannerAdapterTest, PositionsRebuildOnlyOnAChange) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    const auto bottom = view();
    // The position already in force, so the view and its loaded advertisement are kept.
    adx().SetPosition("bottom");
    EXPECT_EQ(view(), bottom);
    adx().SetPosition("top");
    // The new view exists as soon as SetPosition() returns; only its picture has to be waited for.
    ASSERT_NE(view(), bottom);
    EXPECT_EQ(view()->position(), sdk::AdPosition::Top);
    ASSERT_TRUE(runPacedUntil([&] { return view()->onScreen(); }));
    EXPECT_FLOAT_EQ(view()->rect().y, 0);
    // Hides the view without destroying it and leaves the stored placement at Top.
    adx().SetPosition("nobanner");
    EXPECT_TRUE(view()->hidden());
    EXPECT_EQ(adx().placement, sdk::AdPosition::Top);
}

TEST_F(SdkBannerAdapterTest, AFailedLoadDestroysTheViewAndReportsError) {
    setBannerUnits(0, 1);
    makeGlobal();
    VorlaneAdxAdapter* adapter = nullptr;
    // A probe of its own, outside the manager, so that no order pass moves on and clears the error
    // before it is read.
    w_->build([&] { adapter = &w_->createObject("probe adx").addComponent<VorlaneAdxAdapter>(); });
    adapter->ShowAd();
    ASSERT_TRUE(runPacedUntil([&] { return adapter->error; }));
    EXPECT_EQ(adapter->CheckAd(), "error");
    // The flag and the pointer are reset together, so the adapter keeps no handle to the destroyed
    // view.
    EXPECT_FALSE(adapter->_bannerCreated);
    EXPECT_EQ(adapter->bannerView, nullptr);
    EXPECT_TRUE(sdk_->bannerViews().empty());
}

TEST_F(SdkBannerAdapterTest, OtherPlatformsReportErrorWithoutAView) {
    // Set before the adapter is built, so it finds the unsupported platform from the start. The
    // error is there right after ShowAd(), without a frame.
    w_->platform().runtimePlatform = RuntimePlatform::LinuxPlayer;
    VorlaneAdMobAndroidIOSAdapter* adapter = nullptr;
    w_->build([&] { adapter = &w_->createObject("probe admob").addComponent<VorlaneAdMobAndroidIOSAdapter>(); });
    adapter->ShowAd();
    EXPECT_EQ(adapter->CheckAd(), "error");
    EXPECT_TRUE(sdk_->bannerViews().empty());
}

TEST_F(SdkBannerAdapterTest, NoBannerViewIsDrawnOverAFullScreenAdvertisement) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    w_.runFrames(1);
    EXPECT_FALSE(sdk_->bannerList().empty());
    // Nothing in this test taps the interstitial away, yet the wait below expects it to end.
    sdk_->settings.viewerAutopilot = true;
    auto ad = sdk::InterstitialAd::create(w_.world(), kInterstitialUnit);
    ad->loadAd(sdk::AdRequestBuilder().build());
    ASSERT_TRUE(runPacedUntil([&] { return ad->isLoaded(); }));
    ad->show();
    ASSERT_TRUE(runPacedUntil([&] { return sdk_->covering(); }));
    // The list of banners to draw is checked after a further frame, once the cover is known to be
    // up; the same holds after it has gone.
    w_.runFrames(1);
    EXPECT_TRUE(sdk_->bannerList().empty());
    ASSERT_TRUE(runPacedUntil([&] { return !sdk_->covering(); }, 10));
    w_.runFrames(1);
    EXPECT_FALSE(sdk_->bannerList().empty());
}

TEST_F(SdkBannerAdapterTest, ATapOnTheBannerLeavesTheAppAndReachesNothingUnderIt) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    auto& game = w_->createObject("game").addComponent<TouchWatcher>();
    const Rect r = view()->rect();
    w_.tap({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_FALSE(w_->platform().openedUrls.empty());
    EXPECT_EQ(w_->platform().openedUrls.back(), "market://details?id=com.t.banner");
    // The banner has to consume the touch before the game's update; otherwise one tap would both
    // open the store and act in the game.
    EXPECT_EQ(game.touchedFrames, 0) << "the game saw the tap on the banner";

    const size_t opened = w_->platform().openedUrls.size();
    // 50 pixels above the banner, or 50 below it when it sits so near the top that there is no
    // room above.
    const float away = r.y > 100 ? r.y - 50 : r.yMax() + 50;
    w_.tap({r.x + r.width / 2, away});
    // A tap is seen by the game for two frames, which also proves that the watcher works and that
    // the 0 above was no accident.
    EXPECT_EQ(game.touchedFrames, 2) << "a tap beside the banner is the game's";
    EXPECT_EQ(w_->platform().openedUrls.size(), opened);
}

}  // namespace
}  // namespace vx::test
