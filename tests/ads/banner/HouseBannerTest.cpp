// The maker's two banners: the anchor grid and the scale by image, screen and physical
// diagonal; the built-in banner's random pick, drawing and store click; the downloaded
// banner's fetch, its removal during the download, its failure and its redirect click.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "tests/ads/banner/BannerFixture.h"

namespace vx::test {
namespace {

class HouseBannerTest : public BannerFixture {
protected:
    // The pictures and links are assigned inside the build callback, so they are in place before
    // the component's first frame. Both lists are parallel: the link at an index belongs to the
    // picture at that index.
    VorlaneHouseAd& builtIn(std::vector<TexturePtr> pictures, std::vector<std::string> links) {
        VorlaneHouseAd* made = nullptr;
        w_->build([&] {
            made = &w_->createObject("house probe").addComponent<VorlaneHouseAd>();
            made->bannerAndroid = std::move(pictures);
            made->bannerAndroidLink = std::move(links);
        });
        w_.runFrames(1);
        return *made;
    }
    void screen(int width, int height, float dpi) {
        w_->platform().screenWidth = width;
        w_->platform().screenHeight = height;
        w_->platform().dpi = dpi;
    }
    static TexturePtr picture(Color color) {
        auto t = std::make_shared<Texture>(640, 100);
        t->fill(color);
        return t;
    }
};

// Anchors number a 3 x 3 grid row by row: 0 is left top, 4 the middle, 7 bottom middle, 8 right
// bottom. The expected sizes fit the short screen side over 640, reduced on bigger screens: 540 /
// 640 = 0.84375 on the phone, 1536 / 640 / 1.5 = 1.6 on the tablet, 2160 / 640 / 2.3 on the large
// screen. Margins are scaled too, and the overall margin adds to the one of the anchored side: the
// second case has x = (1 + 4) * 0.84375 = 4.21875.
TEST_F(HouseBannerTest, AnchorGridAndScaleForPhoneTabletAndLargeScreens) {
    struct Case {
        const char* name;
        int width, height;
        float dpi;
        int anchor;
        int overall, left, right, top, bottom;
        Rect expected;
    };
    // A 640 x 100 picture laid out as a 320 x 50 banner.
    const Case cases[] = {
        {"phone, bottom middle", 540, 960, 320, 7, 0, 0, 0, 0, 0, {135, 917.8125f, 270, 42.1875f}},
        {"phone at 0 dpi, left top", 540, 960, 0, 0, 1, 4, 0, 2, 0, {4.21875f, 2.53125f, 270, 42.1875f}},
        {"tablet landscape, top middle", 2048, 1536, 264, 1, 5, 0, 0, 3, 0, {768, 12.8f, 512, 80}},
        {"large screen, right bottom", 3840, 2160, 100, 8, 0, 0, 10, 0, 4,
         {3840 - 330 * 3.375f / 2.3f, 2160 - 54 * 3.375f / 2.3f, 320 * 3.375f / 2.3f, 50 * 3.375f / 2.3f}},
        {"phone, middle", 540, 960, 320, 4, 0, 0, 0, 0, 0, {135, 480 - 21.09375f, 270, 42.1875f}},
    };
    VorlaneHouseAd& banner = builtIn({picture(Color::white())}, {"com.t.a"});
    // One component serves all the cases, so each one sets every margin again; a value left from
    // the case before would shift the result.
    for (const Case& c : cases) {
        screen(c.width, c.height, c.dpi);
        banner.marginOverall = c.overall;
        banner.marginLeft = c.left;
        banner.marginRight = c.right;
        banner.marginTop = c.top;
        banner.marginBottom = c.bottom;
        banner.layOut(c.anchor, 320, 50);
        EXPECT_NEAR(banner.rectBanner.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(banner.rectBanner.y, c.expected.y, 1e-3) << c.name;
        EXPECT_NEAR(banner.rectBanner.width, c.expected.width, 1e-3) << c.name;
        EXPECT_NEAR(banner.rectBanner.height, c.expected.height, 1e-3) << c.name;
    }
    const Rect kept = banner.rectBanner;
    // 9 lies outside the grid, and the position of the last valid layout stays.
    banner.layOut(9, 320, 50);
    EXPECT_FLOAT_EQ(banner.adX, kept.x);
    EXPECT_FLOAT_EQ(banner.adY, kept.y);
}

TEST_F(HouseBannerTest, BuiltInBannerTouchesTheBottomEdgeAndOpensItsStorePage) {
    const TexturePtr only = picture({0.3f, 0.3f, 0.9f, 1});
    VorlaneHouseAd& banner = builtIn({only}, {"com.t.only"});
    banner.ShowAd();
    w_.runFrames(1);
    const auto drawn = w_.guiTextures(only.get());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0]->rect.y + drawn[0]->rect.height, 960);
    // Twice the left edge plus the width equals the screen width only when the banner is centred.
    EXPECT_FLOAT_EQ(drawn[0]->rect.x * 2 + drawn[0]->rect.width, 540);
    EXPECT_EQ(drawn[0]->depth, VorlaneHouseAd::kDepth);
    EXPECT_EQ(w_.guiTexts("vha").size(), 1u);
    // At the phone scale the banner covers the lowest 42 pixels or so, from about y = 918 to 960,
    // so this point is inside it.
    w_.tap({270, 940});
    ASSERT_FALSE(w_->platform().openedUrls.empty());
    EXPECT_EQ(w_->platform().openedUrls.back(), "market://details?id=com.t.only");
    banner.RemoveAd();
    w_.runFrames(1);
    EXPECT_TRUE(w_.guiTextures(only.get()).empty());
    // A removed banner reports the same state as one not ready yet, not "error".
    EXPECT_EQ(banner.CheckAd(), "adNotOK");
}

// With two equally likely pictures, 40 picks that all hit the same one have a chance of about 1 in
// 2^39, so the test is random yet does not flicker in practice.
TEST_F(HouseBannerTest, EveryShowAndRotationPicksAtRandom) {
    const TexturePtr a = picture({1, 0, 0, 1}), b = picture({0, 1, 0, 1});
    VorlaneHouseAd& banner = builtIn({a, b}, {"com.t.a", "com.t.b"});
    std::set<std::string> picked;
    for (int i = 0; i < 40; ++i) {
        banner.ShowAd();
        picked.insert(banner.singleHouseAdBannerLink);
        // Picture and link must come from the same index, otherwise a click would open the page of
        // another app.
        EXPECT_EQ(banner.singleHouseAdBanner, banner.singleHouseAdBannerLink == "com.t.a" ? a : b);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"com.t.a", "com.t.b"}));
    std::set<std::string> afterRotation;
    for (int i = 0; i < 40; ++i) {
        // The first turn goes to 960 x 540 and every later one swaps the sides back, so each frame
        // sees a changed screen and draws a new pick.
        screen(i % 2 ? 540 : 960, i % 2 ? 960 : 540, 320);
        w_.runFrames(1);
        afterRotation.insert(banner.singleHouseAdBannerLink);
    }
    EXPECT_EQ(afterRotation.size(), 2u);
}

TEST_F(HouseBannerTest, DownloadedBannerShowsTheServersPictureAndClicksThroughTheRedirect) {
    openMenu();
    // With the manager's own order stopped, the only banner activity in the rest of the test is
    // what it starts by hand.
    manager().deactivateAds();
    makeGlobal();
    downloaded().ShowAd();
    ASSERT_TRUE(runPacedUntil([&] { return downloaded().CheckAd() == "adOK"; }));
    EXPECT_TRUE(downloaded().showBanner);
    // The width of the picture SetUp() wrote for the house-ads endpoint.
    EXPECT_EQ(downloaded().imageWidth, 320);
    EXPECT_FALSE(downloaded().myPictureName.empty());
    w_.runFrames(1);
    const auto drawn = w_.guiTextures(downloaded().tempImage.get());
    ASSERT_EQ(drawn.size(), 1u);
    // Copied, because the rectangle is still needed after the tap has run further frames.
    const Rect r = drawn[0]->rect;
    EXPECT_FLOAT_EQ(r.y + r.height, 960);
    w_.tap({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_TRUE(runPacedUntil([&] { return !w_->platform().openedUrls.empty(); }));
    // The ad network's unit also leads to com.t.banner, so the opened address alone does not tell
    // the paths apart; this request shows that the click went through the redirect, with the
    // picture's name as its id.
    const auto asked = received("/android/ad/appspot/redirect.pl");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(field(asked[0], "redirect_id"), downloaded().myPictureName);
    EXPECT_EQ(field(asked[0], "app_name"), "test");
    EXPECT_EQ(w_->platform().openedUrls.back(), "market://details?id=com.t.banner");
}

TEST_F(HouseBannerTest, ARemovalDuringTheDownloadKeepsTheBannerOff) {
    openMenu();
    manager().deactivateAds();
    makeGlobal();
    downloaded().ShowAd();
    // One frame lets the download get under way, so the removal falls in the middle of it.
    w_.runFrames(1);
    downloaded().RemoveAd();
    // The download still completes and sets adOK; only showBanner tells that the banner is no
    // longer wanted. Code that looked at adOK alone would draw a removed banner.
    ASSERT_TRUE(runPacedUntil([&] { return downloaded().adOK; }));
    EXPECT_FALSE(downloaded().showBanner);
    w_.runFrames(1);
    EXPECT_TRUE(w_.guiTexts("vli").empty());
}

TEST_F(HouseBannerTest, AFailedDownloadReportsError) {
    // The fault is in place before the menu opens, so no earlier request can succeed.
    writeContent({{"faults", {{"/android/ad/houseads/houseads.pl", {{"status", 503}}}}}});
    openMenu();
    manager().deactivateAds();
    makeGlobal();
    downloaded().ShowAd();
    // Waits for any state but "adNotOK", so an unexpected success ends the wait too and is caught
    // by the check below.
    ASSERT_TRUE(runPacedUntil([&] { return downloaded().CheckAd() != "adNotOK"; }, 12));
    EXPECT_EQ(downloaded().CheckAd(), "error");
    EXPECT_FALSE(downloaded().bannerOnScreen());
}

}  // namespace
}  // namespace vx::test
