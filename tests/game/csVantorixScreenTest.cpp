// The game's GUI on a screen whose shape changes under it: the scale follows the screen, the
// pages and the countdown keep their transparency, and the running HUD leaves the screen to
// the end panel and the retry countdown.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "tests/game/csVantorixScene.h"

namespace vx::test {
namespace {

constexpr Vec2 kTapPoint{270, 480};

void showCountdown(GameScene& s) {
    s.game->startButtonPressed = true;
    s.game->tryagainButtonPressed = true;
    s.game->m_resetTimer = 15.4f;
    s.w.runFrames(1);
}

// The countdown's rectangle by the game's formula, for the screen it is on.
Rect countdownRect(float width, float height) {
    const float sx = width / 1920, sy = height / 1920;
    return {700 * sx, 700 * sy, 500 * sx, 500 * sy};
}

TEST(csVantorixScreen, GuiScaleFollowsTheScreenWhenItChangesSize) {
    GameScene s;
    showCountdown(s);
    const GuiCommand* digit = s.w.guiTextures(s.count_3.get()).at(0);
    Rect first = countdownRect(540, 960);
    EXPECT_NEAR(digit->rect.x + digit->rect.width / 2, first.x + first.width / 2, 0.01f);

    Platform& screen = s.world().platform();
    screen.screenWidth = 1280;
    screen.screenHeight = 720;
    s.w.runFrames(1);
    EXPECT_FLOAT_EQ(s.game->sWidth, 1280);
    EXPECT_FLOAT_EQ(s.game->GUIsF.x, 720.0f / 1920);
    EXPECT_FLOAT_EQ(s.game->GUIsF.y, 1280.0f / 1920);
    digit = s.w.guiTextures(s.count_3.get()).at(0);
    Rect turned = countdownRect(1280, 720);
    // Square picture, fitted into the rectangle: the full height, centred across.
    EXPECT_NEAR(digit->rect.height, turned.height, 0.01f);
    EXPECT_NEAR(digit->rect.y, turned.y, 0.01f);
    EXPECT_NEAR(digit->rect.x + digit->rect.width / 2, turned.x + turned.width / 2, 0.01f);
}

TEST(csVantorixScreen, PagesAndCountdownKeepTheirTransparencyTheTitleFillsTheScreen) {
    GameScene s;
    EXPECT_FALSE(s.w.guiTextures(s.start_4.get()).at(0)->alphaBlend);
    s.w.tap(kTapPoint);
    s.w.runFor(2);
    EXPECT_TRUE(s.w.guiTextures(s.start_1.get()).at(0)->alphaBlend);
    s.w.tap(kTapPoint);
    EXPECT_TRUE(s.w.guiTextures(s.count_3.get()).at(0)->alphaBlend);
}

TEST(csVantorixScreen, RunningHudMakesWayForTheEndPanelAndTheRetryCountdown) {
    GameScene s;
    SceneObject* hud = s.object("playPanel");
    SceneObject* panel = s.object("panel");
    s.startRun();
    s.game->m_cells.front()->CellType = Type::JumpGap;
    s.w.runFrames(2);
    EXPECT_TRUE(hud->activeSelf());
    ASSERT_TRUE(s.w.runUntil([&] { return !s.alive(); }, 3));
    s.w.runFor(1);
    EXPECT_TRUE(hud->activeSelf()) << "the last figures stay during the end delay";
    s.w.runFor(0.3);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(hud->activeSelf());

    s.w.tap(kTapPoint);
    s.w.runFor(1);
    EXPECT_EQ(s.game->phase(), GamePhase::RetryCountdown);
    EXPECT_FALSE(hud->activeSelf());
    ASSERT_TRUE(s.w.runUntil([&] { return s.alive(); }, 4));
    s.w.runFrames(1);
    EXPECT_TRUE(hud->activeSelf());
}

}  // namespace
}  // namespace vx::test
