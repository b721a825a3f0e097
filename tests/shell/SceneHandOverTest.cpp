// The start scene's road into the game: the held background load, "go", the resolution
// change between two frames under the loading indicator, and the roads the optimiser takes
// when things are not as on a first start.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Log.h"
#include "tests/shell/OptimizerFixture.h"

namespace vx {
namespace {

using test::OptimizerWorld;

TEST(SceneHandOver, TheHeldLoadActivatesOnlyAfterGoAndOnlyOnce) {
    OptimizerWorld o;
    OptimizeScreen& optimizer = o.openStartScene();
    o.world().runFrames(30);
    ASSERT_NE(OptimizeScreen::async(o.world()), nullptr) << "measured after ten frames and preloaded";
    EXPECT_FALSE(o.gameActive());
    const auto& entries = SceneLoadReport::of(o.world()).entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].scene, "game");
    EXPECT_TRUE(entries[1].loaded.has_value());
    EXPECT_FALSE(entries[1].activated.has_value());

    optimizer.LoadLevel(1);  // the pre-roll asks too: nothing new starts
    StartSceneHandOver* conductor = StartSceneHandOver::find(o.world());
    conductor->myloadLevel();
    conductor->myloadLevel();
    ASSERT_TRUE(o.w.runUntil([&] { return o.gameActive(); }, 2));
    o.world().runFrames(60);
    EXPECT_EQ(o.activations(1), 1);
    EXPECT_EQ(SceneLoadReport::of(o.world()).entries().size(), 2u);
}

struct FrameState {
    int width;
    bool spinner;
    bool game;
};

TEST(SceneHandOver, TheResolutionChangesBetweenTwoFramesWithTheIndicatorOff) {
    OptimizerWorld o({.screenWidth = 1080, .screenHeight = 1920});
    o.openStartScene([](OptimizeScreen& s) { s.testSlowVersionLevel2 = true; });
    o.world().runFrames(12);
    ASSERT_NE(OptimizeScreen::async(o.world()), nullptr);
    StartSceneHandOver::find(o.world())->myloadLevel();
    std::vector<FrameState> frames;
    for (int i = 0; i < 20; ++i) {
        const int drawnAt = o.world().platform().screenWidth;
        o.world().runFrames(1);
        frames.push_back({drawnAt, o.spinnerShown(), o.gameActive()});
    }
    size_t change = 0;
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].width != frames[i - 1].width) {
            EXPECT_EQ(change, 0u) << "one change only";
            change = i;
        }
    ASSERT_GT(change, 1u);
    EXPECT_EQ(frames[change].width, 540);
    EXPECT_EQ(o.world().platform().resolutionRequests.size(), 1u);
    EXPECT_TRUE(frames[0].spinner) << "the spinner covers the load";
    EXPECT_FALSE(frames[change - 1].spinner) << "the last frame at the old size";
    EXPECT_FALSE(frames[change].spinner) << "the first frame at the new size";
    // The game is drawn from the frame after it activates: never at the old size.
    for (size_t i = 0; i + 1 < change; ++i) EXPECT_FALSE(frames[i].game) << "frame " << i;
    EXPECT_TRUE(frames.back().game);
    const GlobalVariables* global = GlobalVariables::find(o.world());
    EXPECT_EQ(global->newResolutionWidth, 540);
    EXPECT_EQ(global->optimizeOriginalWidth, 1080);
    EXPECT_EQ(global->optimizeOriginalHeight, 1920);
}

// After a consent withdrawal the start scene runs again in the same app run: the held load
// of the first start has long activated, so "go" opens the game with a fresh load.
TEST(SceneHandOver, AGoAfterTheHeldLoadWasUsedOpensTheGameAgain) {
    OptimizerWorld o;
    o.openStartScene();
    o.world().runFrames(12);
    StartSceneHandOver::find(o.world())->myloadLevel();
    ASSERT_TRUE(o.w.runUntil([&] { return o.gameActive(); }, 2));

    o.world().destroy(GlobalVariables::find(o.world())->object().root());
    o.world().runFrames(1);
    o.openStartScene();
    o.world().runFrames(12);
    StartSceneHandOver::find(o.world())->myloadLevel();
    ASSERT_TRUE(o.w.runUntil([&] { return o.gameActive(); }, 2));
    o.world().runFrames(30);
    EXPECT_EQ(o.activations(1), 2);
}

// "Go" before anything was preloaded: the optimiser shows its own spinner while it starts the
// load itself, changes the resolution and lets the scene in.
TEST(SceneHandOver, AGoBeforeThePreloadStartsTheLoadUnderTheOptimisersSpinner) {
    OptimizerWorld o({.screenWidth = 1080, .screenHeight = 1920});
    o.setBuildList();
    o.world().loadScene(0);
    o.world().runFrames(1);
    o.addGlobal();
    OptimizeScreen& optimizer = o.addOptimizer([&](OptimizeScreen& s) { s.loadImage = o.spinner; });
    optimizer.calculatedWidth = 720;
    optimizer.calculatedHeight = 1280;
    optimizer.LoadLevelAndOptimize(1);
    o.world().runFrames(1);
    EXPECT_TRUE(optimizer.showOptimize);
    ASSERT_TRUE(o.spinnerShown());
    EXPECT_EQ(o.w.guiTextures(o.spinner.get())[0]->depth, -10000000);
    ASSERT_TRUE(o.w.runUntil([&] { return o.gameActive(); }, 2));
    EXPECT_EQ(o.world().platform().screenWidth, 720);
    EXPECT_EQ(o.activations(1), 1);
}

// A slow device whose start scene runs again with a fresh global object divides its native
// size again, not the already reduced one, and still knows the native size to go back to.
TEST(SceneHandOver, ASecondStartOnASlowDeviceKeepsTheReducedSize) {
    OptimizerWorld o({.screenWidth = 1080, .screenHeight = 1920});
    for (int start = 0; start < 2; ++start) {
        if (start > 0) {
            o.world().destroy(GlobalVariables::find(o.world())->object().root());
            o.world().runFrames(1);
        }
        o.openStartScene([](OptimizeScreen& s) { s.testSlowVersionLevel2 = true; });
        o.world().runFrames(12);
        StartSceneHandOver::find(o.world())->myloadLevel();
        ASSERT_TRUE(o.w.runUntil([&] { return o.gameActive(); }, 2)) << "start " << start;
        EXPECT_EQ(o.world().platform().screenWidth, 540) << "start " << start;
        EXPECT_EQ(o.world().platform().screenHeight, 960) << "start " << start;
        EXPECT_EQ(GlobalVariables::find(o.world())->optimizeOriginalWidth, 1080) << "start " << start;
    }
}

TEST(SceneHandOver, ALowerResolutionInPlaceLoadsNoScene) {
    OptimizerWorld o;
    o.setBuildList();
    o.world().loadScene(1);
    o.world().runFrames(1);
    OptimizeScreen& optimizer = o.addOptimizer([](OptimizeScreen& s) { s.testSlowVersionLevel4 = true; });
    optimizer.optimizeScreenResolutionNow();
    o.world().runFrames(10);
    EXPECT_EQ(o.world().platform().screenWidth, 216);
    EXPECT_EQ(o.world().platform().screenHeight, 384);
    EXPECT_EQ(SceneLoadReport::of(o.world()).entries().size(), 1u) << "the game opened once, and was not loaded again";
    EXPECT_FALSE(o.world().isLoadingScene());
}

TEST(SceneHandOver, WithoutTheOptimiserGoTakesThePlainRoad) {
    OptimizerWorld o;
    o.setBuildList();
    o.world().loadScene(0);
    o.world().runFrames(1);
    GlobalVariables& global = o.addGlobal();
    global.optimizeAppSlow = true;
    loadingActivityIndicator& indicator = o.addIndicator();
    indicator.setEnabled(false);
    o.addConductor().myloadLevel();
    EXPECT_TRUE(indicator.enabled());
    EXPECT_FALSE(global.optimizeAppSlow);
    ASSERT_TRUE(o.w.runUntil([&] { return o.gameActive(); }, 2));
}

}  // namespace
}  // namespace vx
