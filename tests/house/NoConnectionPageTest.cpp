// Offline, the ad player shows the no-connection page instead of an advertisement: for its
// time, or until the network is back, with the countdown ring filling; a pause starts the wait
// over; with game time frozen nothing comes up and the request is still answered.
#include <gtest/gtest.h>

#include "engine/ui/UiImage.h"
#include "tests/ads/player/PlayerFixture.h"

namespace vx::test {
namespace {

constexpr double kPageSeconds = 2;  // the fixture's page time

// SetUp goes offline before it makes the player, so the player sees no network until a test turns
// it back on. showPage returns the time the page came up and answeredAt the time of the answer;
// the tests compare the two.
class NoConnectionPageTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        makeGlobal();
        net_->client().setOffline(true);
        makePlayer();
        page_ = player_->object().getComponentInChildren<vorlaneNoConnection>();
        ring_ = page_->timer->getComponent<UiImage>();
        runPacedFor(0.5);
    }
    bool canvasUp() const { return page_->adCanvas->activeSelf(); }
    // Asks and waits for the page; returns the game time it came up.
    double showPage(Requester& game, const char* message = "VorlaneShowVideoAd") {
        w_->find("VorlaneVideoAds")->sendMessage(message, MessageArg{ref(game.object())});
        EXPECT_TRUE(runPacedUntil([&] { return canvasUp(); }, 1)) << "the page did not come up";
        return w_->time().timeAsDouble();
    }
    // Does not stop the test when the answer is missing: the returned time is then that of the
    // limit, and later comparisons can fail as well.
    double answeredAt(Requester& game, double limit) {
        EXPECT_TRUE(answered(game, 1, limit));
        return w_->time().timeAsDouble();
    }

    vorlaneNoConnection* page_ = nullptr;
    UiImage* ring_ = nullptr;
};

TEST_F(NoConnectionPageTest, ThePageStaysForItsTimeWithTheRingFillingThenTheAnswerIsSeen) {
    Requester& game = requester();
    const double shown = showPage(game);
    // One of the page's two seconds, so the ring should be half full.
    runPacedFor(kPageSeconds / 2);
    EXPECT_TRUE(canvasUp());
    EXPECT_NEAR(ring_->fillAmount, 0.5, 0.05);
    const double end = answeredAt(game, kPageSeconds);
    EXPECT_NEAR(end - shown, kPageSeconds, 0.1);
    EXPECT_FALSE(canvasUp());
    EXPECT_EQ(game.answers, std::vector<bool>{true});
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].slot, "vorlanenoconnection");
    EXPECT_TRUE(received("/android/ad/videoad/adnw_quorvel.pl").empty()) << "offline nothing is logged";
}

// Half a second passes offline, and the answer must follow within a further tenth, far short of
// the two seconds. The view still counts as seen.
TEST_F(NoConnectionPageTest, ThePageEndsAsSoonAsTheNetworkIsBack) {
    Requester& game = requester();
    const double shown = showPage(game);
    runPacedFor(0.5);
    net_->client().setOffline(false);
    const double end = answeredAt(game, kPageSeconds);
    EXPECT_LT(end - shown, 0.6);
    EXPECT_FALSE(canvasUp());
    EXPECT_EQ(game.answers, std::vector<bool>{true});
}

TEST_F(NoConnectionPageTest, APauseStartsTheWaitOver) {
    Requester& game = requester();
    showPage(game);
    // After 1.5 of the 2 seconds, a wait that merely went on would end half a second after the
    // pause; the test wants the full 2 seconds counted from the return.
    runPacedFor(kPageSeconds * 0.75);
    w_->platform().setPaused(true);
    w_.runFrames(3);
    w_->platform().setPaused(false);
    w_.runFrames(1);
    const double resumed = w_->time().timeAsDouble();
    const double end = answeredAt(game, kPageSeconds * 1.5);
    EXPECT_NEAR(end - resumed, kPageSeconds, 0.1);
}

// The same page answers true to a plain request. For the incentive message the answer is false,
// though the page was shown.
TEST_F(NoConnectionPageTest, ARewardedRequestServedByThePageEarnsNothing) {
    Requester& game = requester();
    showPage(game, "VorlaneShowVideoAdIncentive");
    answeredAt(game, kPageSeconds * 1.5);
    EXPECT_EQ(game.answers, std::vector<bool>{false});
}

// The scale is set before the request. Game time stands still from then on, so the answer cannot
// come from a wait counted in game time, and neither player flag may stay up.
TEST_F(NoConnectionPageTest, WithGameTimeFrozenNothingComesUpAndTheRequestIsAnsweredUnseen) {
    w_->time().timeScale = 0;
    Requester& game = requester();
    w_->find("VorlaneVideoAds")->sendMessage("VorlaneShowVideoAd", MessageArg{ref(game.object())});
    ASSERT_TRUE(answered(game, 1, 1));
    EXPECT_EQ(game.answers, std::vector<bool>{false});
    EXPECT_FALSE(canvasUp());
    EXPECT_FALSE(player_->showingAd || player_->adStarted);
}

}  // namespace
}  // namespace vx::test
