// The maker's in-house interstitial in its turn of the order: fetched from the server, flown
// in, its store link through the redirect protocol, closed by its button, by Back (only after
// the fly-in) or by coming back from the store; the UI layer takes no input meanwhile.
#include <gtest/gtest.h>

#include "engine/ui/UiInputReceiver.h"
#include "tests/ads/player/PlayerFixture.h"

namespace vx::test {
namespace {

constexpr const char* kPlayedPath = "/android/ad/videoad/adnw_quorvel.pl";
constexpr const char* kRedirectPath = "/android/ad/interstitial/interstitial_redirect_quorvel.pl";

// SetUp puts the pictures and the content in place before the player exists, since the page is
// fetched without being asked for once the player is made; SetUp ends when that page is ready.
// Each test then brings it up with showPage and checks its end with expectSeenAndLogged.
class InHousePageTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Pictures of the screen's size, as the server has them: the close buttons scale with them.
        writePicture("interstitial/com.t.page.jpg", pngBytes({0.2f, 0.8f, 0.3f, 1}, 540, 960));
        writePicture("interstitial/com.t.page_landscape.jpg", pngBytes({0.8f, 0.8f, 0.3f, 1}, 960, 540));
        // The order names this one slot, so a request cannot be served by another kind of
        // advertisement.
        writeContent({{"videoad", {{"startup_order", {"vorlaneinterstitial"}}, {"order", {"vorlaneinterstitial"}}}}});
        // Records the address instead of opening it; true tells the caller that it was opened.
        w_->platform().urlOpener = [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        };
        makeGlobal();
        menu_ = &w_->createObject("menu").addComponent<UiInputReceiver>();
        VideoAdsSettings settings;
        settings.adOrder = {"vorlaneinterstitial"};
        makePlayer({}, settings);
        page_ = player_->object().getComponentInChildren<vorlaneInterstitial>();
        ASSERT_TRUE(runPacedUntil([&] { return !page_->isReady.empty(); }, 5)) << "the page was not fetched";
    }

    // Asks for an advertisement and waits until the page has flown in.
    void showPage(Requester& game) {
        w_->find("VorlaneVideoAds")->sendMessage("VorlaneShowVideoAd", MessageArg{ref(game.object())});
        ASSERT_TRUE(runPacedUntil([&] { return page_->readyToShow; }, 3));
        EXPECT_FALSE(menu_->enabled()) << "no UI input while the page is shown";
        EXPECT_TRUE(page_->isReady.empty());
        // The key has to come right here, while savedTime has not reached kFlyInOver; once the
        // page has flown in, the same key closes it.
        w_.pressKey(Key::Escape);
        w_.runFrames(1);
        EXPECT_TRUE(page_->readyToShow) << "Back does nothing during the fly-in";
        ASSERT_TRUE(runPacedUntil([&] { return page_->savedTime == vorlaneInterstitial::kFlyInOver; }, 3));
        EXPECT_EQ(page_->sizeInterstitial, 1);
    }
    // The button is taken as a square in the top right corner, myProportion * 60 wide. With a
    // proportion of 1 on a screen 540 wide the tap lands at (510, 30).
    Vec2 closeButton() {
        const float half = page_->myProportion * 30;
        return {static_cast<float>(w_->platform().screenWidth) - half, half};
    }
    Vec2 middle() {
        return {static_cast<float>(w_->platform().screenWidth) / 2, static_cast<float>(w_->platform().screenHeight) / 2};
    }
    void expectSeenAndLogged(Requester& game) {
        ASSERT_TRUE(answered(game));
        EXPECT_EQ(game.answers, std::vector<bool>{true});
        EXPECT_FALSE(page_->readyToShow);
        EXPECT_TRUE(menu_->enabled()) << "UI input back on";
        // The log goes over the network and may arrive after the answer, so it is waited for.
        ASSERT_TRUE(runPacedUntil([&] { return !received(kPlayedPath).empty(); }, 3));
        const server::Event log = received(kPlayedPath).back();
        EXPECT_EQ(field(log, "ad_network"), "vorlaneinterstitial");
        EXPECT_EQ(field(log, "ad_id"), "com.t.page");
        ASSERT_EQ(records().size(), 1u);
        EXPECT_EQ(records()[0].slot, "vorlaneinterstitial");
        EXPECT_TRUE(records()[0].seen);
        EXPECT_TRUE(runPacedUntil([&] { return !page_->isReady.empty(); }, 3)) << "the next page is fetched at once";
    }

    UiInputReceiver* menu_ = nullptr;
    vorlaneInterstitial* page_ = nullptr;
    std::vector<std::string> opened_;
};

// The tap asks the server's redirect page, and the address in its reply is what gets opened. The
// request carries the advertisement's id, and the game gets no answer until the page is closed.
TEST_F(InHousePageTest, AClickOpensTheStoreThroughTheRedirectAndKeepsThePageTheCloseButtonEndsIt) {
    Requester& game = requester();
    showPage(game);
    w_.tap(middle());
    ASSERT_TRUE(runPacedUntil([&] { return !opened_.empty(); }, 3)) << "the click opened nothing";
    EXPECT_EQ(opened_, std::vector<std::string>{"market://details?id=com.t.page"}) << "the reply, its \"/?\" repaired";
    const std::vector<server::Event> clicks = received(kRedirectPath);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(field(clicks[0], "vorlaneadid"), "com.t.page");
    EXPECT_EQ(field(clicks[0], "pl"), "y");
    EXPECT_TRUE(page_->readyToShow) << "the page stays after its link";
    EXPECT_TRUE(game.answers.empty());

    w_.tap(closeButton());
    expectSeenAndLogged(game);
    EXPECT_EQ(opened_.size(), 1u) << "the close button is no link";
}

// showPage has already pressed Back once without effect; this second press comes after the fly-in
// and counts as a full view, so the game is answered true.
TEST_F(InHousePageTest, BackAfterTheFlyInClosesThePage) {
    Requester& game = requester();
    showPage(game);
    w_.pressKey(Key::Escape);
    w_.runFrames(1);
    expectSeenAndLogged(game);
}

TEST_F(InHousePageTest, ComingBackFromTheStoreClosesThePage) {
    Requester& game = requester();
    showPage(game);
    w_.tap(middle());
    ASSERT_TRUE(runPacedUntil([&] { return !opened_.empty(); }, 3));
    // The pause stands for the player's visit to the store. There is no tap on the close button,
    // so the return has to end the page, within the one frame run after it.
    w_->platform().setPaused(true);
    w_.runFrames(2);
    w_->platform().setPaused(false);
    w_.runFrames(1);
    expectSeenAndLogged(game);
}

}  // namespace
}  // namespace vx::test
