// The runner's deaths by timing window, the protection bonus, jump and slide exclusion,
// corners, swipes and tilt.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/UiRawImage.h"
#include "tests/game/csVantorixScene.h"

namespace vx::test {
namespace {

enum class Pose { Upright, Jumping, Sliding };

struct HazardRow {
    const char* name;
    Type type;
    Pose pose;
    float tilt;
    bool protectedRunner;
    const char* reason;  // "" = survives the cell
    // Null where the runner survives, as no end picture is shown then.
    TexturePtr GameScene::*picture;
};

// The runner starts on the first cell at 0.25, in the given pose, and runs through the cell.
std::string runThroughCell(GameScene& s, const HazardRow& r) {
    s.startRun();
    auto& g = *s.game;
    g.m_cells.front()->CellType = r.type;
    // The pose and the timers are set after startRun, so they apply to the run that is already
    // going, a quarter of the way into the cell.
    g.m_playerTimer = 0.25f;
    g.m_tilt = r.tilt;
    if (r.pose == Pose::Jumping) g.m_playerJump = 1;
    if (r.pose == Pose::Sliding) g.m_playerSlide = 1;
    if (r.protectedRunner) g.undestructableTimeLeft = 5;
    // Ends at the death or as soon as the runner has left the cell, whichever comes first, so a
    // later cell cannot supply the death reason.
    s.w.runUntil([&] { return !s.alive() || g.m_playerCell != g.m_cells.front(); }, 2);
    return s.alive() ? "" : g.m_dieReason;
}

TEST(csVantorixRunner, HazardWindowsAndTheirDeathPictures) {
    // Jumping does not help under a duck obstacle. On ledges negative tilt is left: the left ledge
    // kills at 0 and spares at -0.1, and the right one kills at 0.04 and spares at 0.1, so a
    // slight lean is not enough. Protection covers every hazard type listed.
    const HazardRow rows[] = {
        {"duck upright", Type::DuckObstacle, Pose::Upright, 0, false, "head", &GameScene::die_4},
        {"duck jumping", Type::DuckObstacle, Pose::Jumping, 0, false, "head", &GameScene::die_4},
        {"duck sliding", Type::DuckObstacle, Pose::Sliding, 0, false, "", nullptr},
        {"duck protected", Type::DuckObstacle, Pose::Upright, 0, true, "", nullptr},
        {"barrier grounded", Type::JumpObstacle, Pose::Upright, 0, false, "obstacle", &GameScene::die_5},
        {"barrier jumping", Type::JumpObstacle, Pose::Jumping, 0, false, "", nullptr},
        {"barrier protected", Type::JumpObstacle, Pose::Upright, 0, true, "", nullptr},
        {"ledge left centre", Type::LedgeLeft, Pose::Upright, 0, false, "side", &GameScene::die_2},
        {"ledge left kept left", Type::LedgeLeft, Pose::Upright, -0.1f, false, "", nullptr},
        {"ledge right centre", Type::LedgeRight, Pose::Upright, 0.04f, false, "side", &GameScene::die_2},
        {"ledge right kept right", Type::LedgeRight, Pose::Upright, 0.1f, false, "", nullptr},
        {"ledge protected", Type::LedgeRight, Pose::Upright, 0, true, "", nullptr},
        {"gap grounded", Type::JumpGap, Pose::Upright, 0, false, "gap", &GameScene::die_6},
        {"gap jumping", Type::JumpGap, Pose::Jumping, 0, false, "", nullptr},
        {"gap protected", Type::JumpGap, Pose::Upright, 0, true, "", nullptr},
    };
    for (const HazardRow& r : rows) {
        GameScene s;
        EXPECT_EQ(runThroughCell(s, r), r.reason) << r.name;
        if (!r.picture) continue;
        // The picture appears only with the end panel, after the end delay.
        s.w.runFor(1.3);
        auto* plane = s.object("scorePlane")->getComponent<UiRawImage>();
        EXPECT_EQ(plane->texture, s.*r.picture) << r.name;
    }
}

TEST(csVantorixRunner, CornerNeedsTheRightTurnBeforeTheTurnPoint) {
    struct Row {
        const char* name;
        Key key;
        bool inAir;
        const char* reason;
    };
    const Row rows[] = {
        {"no input", Key::None, false, "impact"},
        {"no input in the air", Key::None, true, "direction"},
        {"wrong way", Key::RightArrow, false, "impact"},
        {"turned left", Key::LeftArrow, false, ""},
    };
    for (const Row& r : rows) {
        GameScene s;
        s.startRun();
        auto& g = *s.game;
        // The runner still heads north, so the cell's new direction makes it a corner.
        g.m_cells.front()->CellDirection = Dir::West;  // entered heading North: a corner to the left
        // At 0.3 the runner is still before the turn point, so a key pressed now counts.
        g.m_playerTimer = 0.3f;
        if (r.key != Key::None) s.w.pressKey(r.key);
        s.w.runFrames(1);
        // Set after the frame in which a key would be handled. The jump turns the reason for
        // missing the corner from "impact" into "direction".
        if (r.inAir) g.m_playerJump = 1;
        // Past 0.6 the turn point is behind the runner, so being alive there means the corner was
        // taken.
        s.w.runUntil([&] { return !s.alive() || g.m_playerTimer > 0.6f; }, 1);
        EXPECT_EQ(s.alive() ? "" : g.m_dieReason, r.reason) << r.name;
        if (!*r.reason) {
            EXPECT_EQ(g.m_playerDirection, Dir::West) << r.name;
        }
    }
}

TEST(csVantorixRunner, JumpAndSlideExcludeEachOtherAndBlockTurns) {
    GameScene s;
    s.startRun();
    auto& g = *s.game;
    s.w.pressKey(Key::DownArrow);
    s.w.runFrames(1);
    ASSERT_GT(g.m_playerSlide, 0);
    s.w.pressKey(Key::UpArrow);
    s.w.runFrames(1);
    // A jump value of -1 or less means that no jump is going on, while a slide is over at 0 or
    // less.
    EXPECT_LE(g.m_playerJump, -1) << "jump during a slide";
    s.w.pressKey(Key::LeftArrow);
    s.w.runFrames(1);
    // The turn is refused outright; it is not kept for when the slide ends.
    EXPECT_EQ(g.m_playerNextDirection, Dir::North) << "turn during a slide";

    // The jump below would be refused while the slide lasts, so its end is awaited first.
    s.w.runUntil([&] { return g.m_playerSlide <= 0; }, 2);
    s.w.pressKey(Key::Space);
    s.w.runFrames(1);
    ASSERT_GT(g.m_playerJump, -1);
    s.w.pressKey(Key::DownArrow);
    s.w.runFrames(1);
    EXPECT_LE(g.m_playerSlide, 0) << "slide during a jump";
    s.w.pressKey(Key::RightArrow);
    s.w.runFrames(1);
    EXPECT_EQ(g.m_playerNextDirection, Dir::North) << "turn during a jump";
}

// Swipes on a 540 x 960 screen: vertical thresholds 35 px, sideways 11.8 px, release 110 px.
TEST(csVantorixRunner, SwipeRecognition) {
    struct Row {
        const char* name;
        Vec2 to;  // GUI pixels from (270, 480), y down
        const char* swipe;
    };
    // Up and down move 60 px, over the 35 px threshold, and the short one 30 px, under it.
    // Sideways 20 px passes the 11.8 px threshold and 10 px does not.
    const Row rows[] = {
        {"up", {270, 420}, "Up"},        {"down", {270, 540}, "Down"},    {"left", {250, 480}, "Left"},
        {"right", {290, 480}, "Right"},  {"short up", {270, 450}, ""},    {"short side", {280, 480}, ""},
    };
    for (const Row& r : rows) {
        GameScene s;
        s.startRun();
        s.w.touchDown({270, 480});
        // The frame between touch and move lets the game record where the finger came down. The
        // finger is not lifted afterwards, so the swipe is recognised while it is held.
        s.w.runFrames(1);
        s.w.touchMove(r.to);
        s.w.runFrames(1);
        EXPECT_EQ(s.game->swipeMove, r.swipe) << r.name;
    }
}

TEST(csVantorixRunner, HeldFingerKeepsSwipingAndSidewaysSteersContinuously) {
    GameScene s;
    s.startRun();
    auto& g = *s.game;
    s.w.touchDown({270, 480});
    s.w.runFrames(1);
    s.w.touchMove({270, 420});
    s.w.runFrames(1);
    EXPECT_EQ(g.swipeMove, "Up");
    // Only 2 px further, but 62 px from the first touch, so it is again an up swipe.
    s.w.touchMove({270, 418});
    s.w.runFrames(1);
    EXPECT_EQ(g.swipeMove, "Up") << "the origin stays after an up swipe";
    s.w.touchUp({270, 418});
    // The jump from the up swipe has to end before the second touch starts.
    s.w.runUntil([&] { return g.m_playerJump <= -1; }, 2);

    s.w.touchDown({270, 480});
    s.w.runFrames(1);
    s.w.touchMove({300, 480});
    s.w.runFrames(1);
    EXPECT_EQ(g.swipeMove, "Right");
    // These 2 px would be far below the 11.8 px threshold of a fresh touch.
    s.w.touchMove({302, 480});
    s.w.runFrames(1);
    EXPECT_EQ(g.swipeMove, "Right") << "a sideways touch steers on any movement";
    EXPECT_GT(g.m_tilt, 0);
    // Steering by touch is limited to 0.35; positive is to the right.
    EXPECT_LE(g.m_tilt, 0.35f);
}

TEST(csVantorixRunner, ReleaseAfterSidewaysSwipeNeedsTheLongerDistance) {
    struct Row {
        float upBy;
        const char* swipe;
    };
    // The release threshold of 110 px lies between the two rows. Both are well over the 35 px that
    // would do for a fresh touch.
    for (const Row& r : {Row{120, "Up"}, Row{100, ""}}) {
        GameScene s;
        s.startRun();
        s.w.touchDown({270, 480});
        s.w.runFrames(1);
        s.w.touchMove({290, 480});
        s.w.runFrames(1);
        ASSERT_EQ(s.game->swipeMove, "Right");
        s.w.touchMove({290, 480 - r.upBy});
        s.w.runFrames(1);
        EXPECT_EQ(s.game->swipeMove, "") << "no up swipe while moving after a sideways one";
        // The finger lifts where it already was, so the swipe comes from the release and not from
        // another movement.
        s.w.touchUp({290, 480 - r.upBy});
        s.w.runFrames(1);
        EXPECT_EQ(s.game->swipeMove, r.swipe) << r.upBy;
    }
}

TEST(csVantorixRunner, TiltSteersUnlessTheOptimiserTurnedItOff) {
    for (bool slowDevice : {false, true}) {
        GameScene s({.configure = [slowDevice](csVantorix& g) {
            // Set in both passes, so the verdict on the device is the only difference between
            // them.
            g.optimizeGyro = true;
            g.testSlowVersion = slowDevice;
        }});
        s.startRun();
        // A vector of length 1, as 0.36 + 0.64 = 1, leaning to the right.
        s.w.tilt({0.6f, 0, -0.8f});
        s.w.runFrames(30);
        // The cell runs north, so the difference in x is the sideways offset from its centre line.
        float sideways = s.game->m_player->position().x - s.game->m_playerCell->CellPosition.x;
        if (slowDevice) {
            EXPECT_FLOAT_EQ(sideways, 0);
        } else {
            EXPECT_GT(sideways, 0.1f);
        }
    }
}

}  // namespace
}  // namespace vx::test
