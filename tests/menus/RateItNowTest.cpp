/*
 * Checks the star dialog in its two places: after a quit request, where it holds the quit back
 * until it is answered, and behind a menu button that appears once a waiting period is over. The
 * answers land in the preferences, which survive restart(), so a second run can be checked against
 * the first. After each restart the world is new, and both prepareWorld and the building of the
 * dialog have to be repeated.
 */
#include "menus/RateItNow.h"

#include "engine/prefs/Prefs.h"
#include "menus/RatingKeys.h"
#include "scenes/RatingDialogs.h"
#include "shell/PostRollQuit.h"
#include "tests/menus/RatingFixture.h"

namespace VorlaneWeb::test {
namespace {

namespace rating = vx::rating;

class RateItNowTest : public RatingFixture {
protected:
    // The start scene as the post-roll: the global object is there from the first start.
    vx::RateItNow& postRoll() {
        // Has to be set before the scene is loaded, since the dialog is built while loading.
        global_->global_postpread = "postad";
        w_->setBuildList({{"PrePostAd", [this](vx::World& w) { dialog_ = &vx::scenes::buildRateItNow(w, nullptr); }}});
        w_->loadScene(0);
        w_.runFrames(2);
        return *dialog_;
    }

    // Belongs to the world last built; after restart() it is stale until postRoll runs again.
    vx::RateItNow* dialog_ = nullptr;
};

TEST_F(RateItNowTest, ThePostRollAsksOnceAndQuitsTheAppAfterTheAnswer) {
    vx::RateItNow& dialog = postRoll();
    EXPECT_FALSE(isOpen(dialog.kScreen));
    EXPECT_FALSE(w_->platform().quitRequested());
    // True means that the dialog has taken over and the quit waits for its answer; false, as in
    // the second run below, means that the app quits at once.
    EXPECT_TRUE(vx::quitApp(w_.world()));
    w_.runFrames(1);
    ASSERT_TRUE(isOpen(dialog.kScreen));
    EXPECT_FALSE(w_->platform().quitRequested());
    tapChild(dialog.myPanel, "Card/Stars/Star 2");
    tapObject(dialog.okButton.get());
    EXPECT_FALSE(isOpen(dialog.kScreen));
    EXPECT_TRUE(w_.runUntil([&] { return w_->platform().quitRequested(); }, 3));
    EXPECT_EQ(w_->prefs().getInt(rating::kPostad), 1);
    EXPECT_EQ(w_->prefs().getInt(rating::kStars), 2);

    // The next installation run leaves without asking.
    w_.restart();
    prepareWorld();
    postRoll();
    EXPECT_FALSE(vx::quitApp(w_.world()));
    EXPECT_TRUE(w_->platform().quitRequested());
}

TEST_F(RateItNowTest, FiveStarsInThePostRollOpenTheStoreThenQuit) {
    vx::RateItNow& dialog = postRoll();
    vx::quitApp(w_.world());
    w_.runFrames(1);
    tapChild(dialog.myPanel, "Card/Stars/Star 5");
    tapObject(dialog.rateButton.get());
    EXPECT_EQ(w_->platform().openedUrls, std::vector<std::string>{"market://details?id=com.t.game"});
    EXPECT_TRUE(w_.runUntil([&] { return w_->platform().quitRequested(); }, 3));
}

TEST_F(RateItNowTest, TheMenusRateButtonWaitsForTheFirstPeriodAndLeavesOnceRated) {
    auto menu = [this] {
        vx::SceneObject& canvas = VorlaneConsent::screenCanvas(w_.world(), "Menu", 0);
        vx::SceneObject& button = VorlaneConsent::pinnedNode(w_.world(), "Rate Button", canvas, {0.8f, 0.6f}, {150, 150});
        VorlaneConsent::addImage(button, nullptr);
        vx::RateItNow& dialog = vx::scenes::buildRateItNow(w_.world(), &button);
        w_.runFrames(2);
        return &dialog;
    };
    vx::RateItNow* dialog = menu();
    EXPECT_FALSE(dialog->startButton->activeSelf());
    // The button's period ends 15 minutes after the first start. The clock then moves 16 minutes,
    // one past it.
    EXPECT_EQ(w_->prefs().getString(rating::kStartTime), std::to_string(kNewYear + 15 * 60 * vx::kTicksPerSecond));

    ticks_ += 16 * 60 * vx::kTicksPerSecond;
    w_.restart();
    prepareWorld();
    dialog = menu();
    ASSERT_TRUE(dialog->startButton->activeSelf());
    tapObject(dialog->startButton.get());
    ASSERT_TRUE(isOpen(dialog->kScreen));
    tapChild(dialog->myPanel, "Card/Stars/Star 4");
    tapObject(dialog->okButton.get());
    EXPECT_FALSE(isOpen(dialog->kScreen));
    EXPECT_FALSE(dialog->startButton->activeSelf());
    // Opened from the menu, the dialog leaves the app running after the answer.
    EXPECT_FALSE(w_->platform().quitRequested());
}

}  // namespace
}  // namespace VorlaneWeb::test
