// The start scene as the app opens it: the burst during the measured frames, the hand-over to
// the game under the loading indicator, and a slow device's reduced resolution.
#include "scenes/PrePostAdScene.h"

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "scenes/BuildList.h"
#include "shell/GlobalVariables.h"
#include "shell/OptimizerReport.h"
#include "shell/SceneLoadReport.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

// Starts the app at its first scene with a chosen slowness level and follows it into the game. The
// screen size, the global variables and the optimizer's report are the places where the level has
// to show.
class PrePostAdSceneTest : public ::testing::Test {
protected:
    // The build list has to be set before scene 0 can be loaded by its index. The load report is
    // touched before the first load so that it is there to record the start scene as well as the
    // game.
    void open(int slowDeviceLevel) {
        w->setBuildList(scenes::makeBuildList({true, slowDeviceLevel}));
        SceneLoadReport::of(w.world());
        w->loadScene(0);
        w.runFrames(1);
    }
    bool inGame() { return w->activeScene().name == "game"; }

    test::TestWorld w{{.screenWidth = 1080, .screenHeight = 1920, .standardSystems = true}};
};

TEST_F(PrePostAdSceneTest, BurstsWhileMeasuringThenOpensTheGame) {
    open(0);
    EXPECT_EQ(w->activeScene().name, "PrePostAd");
    // With the frame run by open() this is the sixth frame, in the middle of the burst. The six
    // frames further down make it twelve, when the pieces must be gone.
    w.runFrames(5);
    EXPECT_NE(w->find("Exploding Object (Mesh Explosion)"), nullptr) << "mid-burst";
    EXPECT_EQ(w->find("Exploding Object"), nullptr) << "the whole mesh made way for its pieces";
    w.runFrames(6);
    EXPECT_EQ(w->find("Exploding Object (Mesh Explosion)"), nullptr) << "removed when the measurement is taken";
    ASSERT_TRUE(w.runUntil([&] { return inGame(); }, 3));
    EXPECT_NE(w->find("Loading Indicator"), nullptr) << "kept for the scenes after";
    EXPECT_NE(w->find("Side Planes"), nullptr);
    EXPECT_EQ(w->platform().screenWidth, 1080) << "a fast device keeps its resolution";
    const auto& verdict = OptimizerReport::of(w.world()).verdict();
    ASSERT_TRUE(verdict.has_value());
    EXPECT_FALSE(verdict->slow);
    const auto& scenes = SceneLoadReport::of(w.world()).entries();
    // One entry for the start scene and one for the game, in the order of loading, which is why
    // the game is read at index 1.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].scene, "game");
    // The game must have finished loading no later than it became active.
    EXPECT_LE(*scenes[1].loaded, *scenes[1].activated);
    EXPECT_EQ(w.log().count(LogLevel::Error), 0u);
    EXPECT_EQ(w.log().count(LogLevel::Warning), 0u);
}

// Level 2 halves both sides, from 1080 x 1920 to 540 x 960. The platform, the global variables and
// the report must agree on the result, as each is read separately.
TEST_F(PrePostAdSceneTest, ASlowDeviceRunsTheGameAtTheDividedResolution) {
    open(2);
    ASSERT_TRUE(w.runUntil([&] { return inGame(); }, 3));
    w.runFrames(10);
    EXPECT_EQ(w->platform().screenWidth, 540);
    EXPECT_EQ(w->platform().screenHeight, 960);
    const GlobalVariables* global = GlobalVariables::find(w.world());
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(global->optimizeAppSlow);
    EXPECT_EQ(global->newResolutionWidth, 540);
    const auto& verdict = OptimizerReport::of(w.world()).verdict();
    EXPECT_EQ(verdict->level, 2);
    EXPECT_EQ(verdict->width, 540);
}

}  // namespace
}  // namespace vx
