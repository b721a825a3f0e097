// What a player feels beyond the rules: a coin pickup pops and pulses the HUD's coin figure, a
// death shakes, flashes and keeps the fallen runner in view; none of it changes the run.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/pool/Pool.h"
#include "engine/random/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/GameFeedback.h"
#include "game/SmoothFollow.h"
#include "tests/game/csVantorixScene.h"

namespace vx::test {
namespace {

// Sets up a game scene with the feedback component attached and pointed at a coin icon and the
// coin figure, then lets each test cause an event and watch its effect over time. The sizes given
// here, 60 for the icon and 40 for the font, are the resting values the pulse must return to. They
// are set before the component is added, and one frame runs before a test acts.
struct FeedbackScene {
    explicit FeedbackScene(GameSceneOptions options = {}) : s(std::move(options)) {
        SceneObject& icon = s.world().createObject("coin icon");
        iconRect = &icon.addComponent<RectTransform>();
        iconRect->sizeDelta = {60, 60};
        count = s.object("actual_score_text_coins")->getComponent<UiText>();
        count->fontSize = 40;
        feedback = &s.game->object().addComponent<GameFeedback>();
        feedback->coinIcon = ref(iconRect);
        feedback->coinCount = ref(count);
        s.w.runFrames(1);
    }
    SmoothFollow* follow() { return s.object("Main Camera")->getComponent<SmoothFollow>(); }

    GameScene s;
    RectTransform* iconRect = nullptr;
    UiText* count = nullptr;
    GameFeedback* feedback = nullptr;
};

TEST(GameFeedback, ACoinPickupPopsItsPointsAndPulsesTheCoinFigure) {
    // Enemies, bonuses and mines are off so that the coin placed by hand decides what happens.
    FeedbackScene f({.enemies = false, .bonuses = false, .mines = false, .configure = {}});
    GameScene& s = f.s;
    s.startRun();
    s.w.runFrames(2);
    SceneObject* coin = s.place(s.game->m_GoldCoin, s.game->m_player->position());
    // Lying at the player's position is not all: the coin is also entered in the list of the
    // player's cell, and the next frame collects it.
    s.game->m_playerCell->m_coins.push_back(ref(coin));
    s.w.runFrames(1);
    ASSERT_EQ(s.game->m_coinsCollected, 1);
    s.w.runFor(0.15);
    EXPECT_FALSE(s.w.guiTexts("+50").empty());
    // Taken while the pulse is under way: both figures must have grown by about 15 percent or
    // more, 60 to over 70 and 40 to over 46.
    EXPECT_GT(f.iconRect->sizeDelta.x, 70);
    EXPECT_GT(f.count->fontSize, 46);

    s.w.runFor(1);
    EXPECT_TRUE(s.w.guiTexts("+50").empty());
    // Compared exactly, since a small remainder after each pickup would add up over a run.
    EXPECT_EQ(f.iconRect->sizeDelta, (Vec2{60, 60}));
    EXPECT_EQ(f.count->fontSize, 40);
}

TEST(GameFeedback, ADeathFlashesShakesAndKeepsTheFallenRunnerInView) {
    FeedbackScene f;
    GameScene& s = f.s;
    s.startRun();
    // Turns the front cell into a gap. Nobody jumps, so the runner dies within the 3 seconds
    // allowed.
    s.game->m_cells.front()->CellType = Type::JumpGap;
    ASSERT_TRUE(s.w.runUntil([&] { return !s.alive(); }, 3));
    s.w.runFrames(1);
    // A full-screen flash in the colour of a hit (the invisible buttons are boxes of no colour).
    auto flash = [&s]() -> const GuiCommand* {
        for (const GuiCommand& c : s.w.gui())
            if (c.kind == GuiCommandKind::Box && c.rect.width == 540 && c.color.a > 0.01f) return &c;
        return nullptr;
    };
    ASSERT_NE(flash(), nullptr);
    EXPECT_GT(flash()->color.r, 0.8f);
    EXPECT_LT(flash()->color.g, 0.3f);
    ASSERT_TRUE(f.follow()->watching());

    SceneObject* body = s.game->m_playerRagDoll->findChild("Bip01");
    // Moves the body by hand, so the camera has to turn towards a new place and cannot pass by
    // looking where it already did.
    body->setPosition(body->position() + Vec3{0, -4, 3});  // it fell
    s.w.runFor(1.5);
    SceneObject& camera = *s.object("Main Camera");
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.99 allows
    // about 8 degrees off the body.
    EXPECT_GT(dot(camera.forward(), (body->position() - camera.position()).normalized()), 0.99f);
    EXPECT_EQ(flash(), nullptr) << "the flash is over";

    // The retry's countdown has the camera on the track again.
    s.w.runFor(0.3);
    s.game->VorlaneVideoAds();
    s.w.runFrames(2);
    EXPECT_FALSE(f.follow()->watching());
}

TEST(GameFeedback, ChangesNothingOfTheRun) {
    auto play = [](bool withFeedback) {
        // Both plays share the seed and the length, which leaves the feedback component as the
        // only difference.
        GameScene s({.seed = 5, .configure = [](csVantorix& g) { g.test = true; }});
        if (withFeedback) s.game->object().addComponent<GameFeedback>();
        s.w.runFor(60);
        std::vector<std::string> runs;
        for (const RunRecord& r : s.game->finishedRuns())
            runs.push_back(r.dieReason + " " + std::to_string(r.cells) + " " + std::to_string(r.coins) + " " +
                           std::to_string(r.points) + " " + std::to_string(r.endTime));
        // One extra draw from the world's generator would shift this value, even if the finished
        // runs came out alike.
        runs.push_back("next draw " + std::to_string(s.world().random().value()));
        return runs;
    };
    std::vector<std::string> plain = play(false);
    // The list ends with the draw above, so three entries mean at least two finished runs to
    // compare.
    EXPECT_GE(plain.size(), 3u);
    EXPECT_EQ(play(true), plain);
}

}  // namespace
}  // namespace vx::test
