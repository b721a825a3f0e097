// The phases of play as the player sees them: title, tutorial pages, countdown, run, end
// panel and the retry through the ad player.
#include <gtest/gtest.h>

#include "tests/game/csVantorixScene.h"

namespace vx::test {
namespace {

// Centre of the 540 x 960 test screen.
constexpr Vec2 kTapPoint{270, 480};

// The ad player's side of the retry: it records the requests it receives.
class FakeAdPlayer : public Component {
public:
    FakeAdPlayer() {
        // A payload that is not an object reference is dropped, so the size of requesters counts
        // just the requests that name their sender.
        answer("VorlaneShowVideoAd", [this](const MessageArg& a) {
            if (auto* r = std::get_if<Ref<SceneObject>>(&a)) requesters.push_back(*r);
        });
    }
    std::vector<Ref<SceneObject>> requesters;
};

// Makes the first cell a gap so that a runner without the autopilot dies on it.
void dieOnFirstCell(GameScene& s) {
    // The run has to be going before the cell is changed, because the helper edits the live track.
    // A failed ASSERT leaves this helper alone; the calling test goes on.
    s.startRun();
    s.game->m_cells.front()->CellType = csVantorix::enCellType::JumpGap;
    ASSERT_TRUE(s.w.runUntil([&] { return !s.alive(); }, 3));
}

TEST(csVantorixFlow, TitleThenPagesThenCountdownThenRunAt19Seconds) {
    GameScene s;
    EXPECT_TRUE(s.drawn(s.start_4));
    s.w.tap(kTapPoint);
    // The picture is a pointer to member, so the table can name textures without being tied to one
    // scene; s.*r.shown resolves it.
    struct Row {
        double at;
        TexturePtr GameScene::*shown;
    };
    // Times are seconds since the tap and lie inside each picture's span, not on its edges: the
    // countdown pictures are sampled at the half second, so a frame of rounding cannot change the
    // result.
    const Row rows[] = {{2, &GameScene::start_1},  {7, &GameScene::start_2},  {12, &GameScene::start_3},
                        {15.5, &GameScene::count_3}, {16.5, &GameScene::count_2}, {17.5, &GameScene::count_1},
                        {18.5, &GameScene::count_go}};
    double now = 0;
    for (const Row& r : rows) {
        // runFor takes a duration, so the step is the difference to the previous row: 2 s, then 5,
        // 5, 3.5 and 1 s.
        s.w.runFor(r.at - now);
        now = r.at;
        EXPECT_TRUE(s.drawn(s.*r.shown)) << "at " << r.at;
        EXPECT_FALSE(s.alive()) << "at " << r.at;
    }
    // Runs 0.45 s from 18.5 to 18.95; the next 0.1 s ends at 19.05, so the start is pinned to
    // within 0.05 s of 19 s.
    s.w.runFor(18.95 - now);
    EXPECT_FALSE(s.alive());
    s.w.runFor(0.1);
    EXPECT_TRUE(s.alive());
    EXPECT_FALSE(s.game->startMenu);
}

TEST(csVantorixFlow, PageDropsInDuringTheFirstSecond) {
    GameScene s;
    s.w.tap(kTapPoint);
    s.w.runFor(0.5);
    // The page on screen was placed with the timer as it stood one frame before the value read
    // here, hence the 1/60 taken off.
    float t0 = s.game->m_resetTimer - 1.0f / 60;
    float early = s.w.guiTextures(s.start_1.get()).at(0)->rect.y;
    s.w.runFor(1);
    float settled = s.w.guiTextures(s.start_1.get()).at(0)->rect.y;
    // The page starts 1600 units above its resting place and falls linearly: at t0 = 0.5 it is
    // still 800 * GUIsF.x short. The second reading comes after the first second, when it is at
    // rest.
    EXPECT_NEAR(settled - early, (1600 - t0 * 1600) * s.game->GUIsF.x, 1e-2);
}

TEST(csVantorixFlow, SkipWithoutExplanationPagesJumpsToTheCountdown) {
    GameScene s;
    s.w.tap(kTapPoint);
    s.w.runFor(1);
    s.w.tap(kTapPoint);
    EXPECT_TRUE(s.drawn(s.count_3));
    EXPECT_FLOAT_EQ(s.game->m_resetTimer, 15.1f);
    // From 15.1 the start at 19 is 3.9 s away, just inside the limit.
    EXPECT_TRUE(s.w.runUntil([&] { return s.alive(); }, 4));
}

TEST(csVantorixFlow, SkipWithAnExplanationPageStartsTheRunAtOnce) {
    GameScene s({.configure = [](csVantorix& g) { g.start_additional_explanation_2 = std::make_shared<Texture>(2, 2); }});
    s.w.tap(kTapPoint);
    s.w.runFor(1);
    s.w.tap(kTapPoint);
    // Checked straight after the tap, with no time for a countdown.
    EXPECT_TRUE(s.alive());
}

TEST(csVantorixFlow, EndPanelAfterTheEndDelayAndRetryCountdownWithoutAdPlayer) {
    GameScene s;
    dieOnFirstCell(s);
    SceneObject* panel = s.object("panel");
    // The two waits bracket the end delay between 1.1 and 1.3 s after the death. Other tests wait
    // 1.3 s for the same reason.
    s.w.runFor(1.1);
    EXPECT_FALSE(panel->activeSelf());
    s.w.runFor(0.2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(s.game->phase(), GamePhase::EndPanel);

    s.w.tap(kTapPoint);
    EXPECT_TRUE(s.game->tryagainButtonPressed);
    s.w.runFrames(1);
    EXPECT_TRUE(s.drawn(s.count_3));
    s.w.runFor(1);
    EXPECT_TRUE(s.drawn(s.count_2));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(s.game->m_dieReason.empty());
    // With one frame and 1 s already gone this makes about 3.82 s of countdown, and the next wait
    // ends at about 4.12 s, so the run has to start close to four seconds after the tap.
    s.w.runFor(2.8);
    EXPECT_FALSE(s.alive());
    EXPECT_TRUE(s.w.runUntil([&] { return s.alive(); }, 0.3));
}

TEST(csVantorixFlow, RetryAsksTheAdPlayerAndWaitsForItsAnswer) {
    GameScene s;
    // It has to exist before the retry tap; without it the tap starts the countdown itself, as in
    // the test above.
    auto& ads = s.world().createObject("VorlaneVideoAds").addComponent<FakeAdPlayer>();
    dieOnFirstCell(s);
    s.w.runFor(1.3);
    s.w.tap(kTapPoint);
    ASSERT_EQ(ads.requesters.size(), 1u);
    EXPECT_EQ(ads.requesters[0].get(), &s.game->object());
    s.w.runFor(1);
    EXPECT_FALSE(s.game->tryagainButtonPressed);
    // An unanswered request does not block the button: another tap sends another request.
    s.w.tap(kTapPoint);
    EXPECT_EQ(ads.requesters.size(), 2u);

    // The answer starts the countdown even when its value is false.
    s.game->object().sendMessage("VorlaneVideoAdFinished", false);
    EXPECT_TRUE(s.game->tryagainButtonPressed);
    EXPECT_FLOAT_EQ(s.game->m_resetTimer, 15);
    // A second, late answer does not restart the countdown.
    s.w.runFor(1);
    s.game->object().sendMessage("VorlaneVideoAdFinished", true);
    // A restart would have put the timer back to 15, while one second of undisturbed countdown
    // gives about 16.
    EXPECT_GT(s.game->m_resetTimer, 15.9f);
    EXPECT_TRUE(s.w.runUntil([&] { return s.alive(); }, 3.5));
}

TEST(csVantorixFlow, CrossPromotionButtonsOffWhileRunningOnWhenDead) {
    GameScene s;
    SceneObject& spot = s.world().createObject("AppSpot");
    // FakeAdPlayer serves here merely as a component whose enabled flag can be read.
    Component& spotButton = spot.addComponent<FakeAdPlayer>();
    SceneObject& social = s.world().createObject("Social");
    // The component sits on a child, so the switch has to reach below the object the game refers
    // to.
    Component& icon = s.world().createObject("icon", &social).addComponent<FakeAdPlayer>();
    s.game->AdButtonSpotAndroid = ref(spot);
    s.game->AdButtonSocialNetwork = ref(social);
    s.startRun();
    s.game->m_cells.front()->CellType = csVantorix::enCellType::JumpGap;
    s.w.runFrames(2);
    EXPECT_FALSE(spotButton.enabled());
    EXPECT_FALSE(icon.enabled());
    ASSERT_TRUE(s.w.runUntil([&] { return !s.alive(); }, 3));
    s.w.runFrames(1);
    EXPECT_TRUE(spotButton.enabled());
    EXPECT_TRUE(icon.enabled());
}

TEST(csVantorixFlow, AutopilotPlaysSeveralRunsAndRetriesByItself) {
    GameScene s({.configure = [](csVantorix& g) { g.test = true; }});
    s.w.runFor(150);
    const auto& runs = s.game->finishedRuns();
    ASSERT_GE(runs.size(), 2u);
    for (const RunRecord& r : runs) {
        // Mines are what ends each of these runs; the next test takes them away and the autopilot
        // lives on.
        EXPECT_EQ(r.dieReason, "bomb");
        // Ten units of distance for each cell: 25 cells make 250.
        EXPECT_FLOAT_EQ(r.distance, static_cast<float>(r.cells) * 10);
        EXPECT_GT(r.endTime, r.startTime);
    }
    EXPECT_GE(s.game->phaseHistory().size(), 6u);
}

TEST(csVantorixFlow, AutopilotSurvivesTheTrackWithoutMines) {
    GameScene s({.mines = false, .configure = [](csVantorix& g) { g.test = true; }});
    s.w.runFor(100);
    EXPECT_TRUE(s.alive());
    EXPECT_TRUE(s.game->finishedRuns().empty());
    EXPECT_GT(s.game->m_distanceRun, 500);
}

}  // namespace
}  // namespace vx::test
