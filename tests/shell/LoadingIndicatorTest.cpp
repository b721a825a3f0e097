// The loading indicator: shown during every load and two frames after, held by a timed show,
// forced off by timeOut, alone across scenes, and keeping banners away while shown.
#include "shell/loadingActivityIndicator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/banner/VorlaneAdsManager.h"
#include "tests/shell/OptimizerFixture.h"

namespace vx {
namespace {

class LoadingIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        o.world().setBuildList({{"a", [](World& w) { w.createObject("in a"); }}, {"b", [](World& w) { w.createObject("in b"); }}});
        o.world().loadScene(0);
        o.world().runFrames(1);
        indicator = &o.addIndicator();
        o.world().runFrames(3);
    }
    // Whether the spinner was drawn in each of the next n frames.
    std::vector<bool> shownInFrames(int n) {
        std::vector<bool> shown;
        for (int i = 0; i < n; ++i) {
            o.world().runFrames(1);
            shown.push_back(o.spinnerShown());
        }
        return shown;
    }
    bool& bannersHeld() { return VorlaneAdsManager::dontShowBannerLoading(o.world()); }

    test::OptimizerWorld o;
    loadingActivityIndicator* indicator = nullptr;
};

TEST_F(LoadingIndicatorTest, AOneFrameLoadShowsForThatFrameAndTwoMore) {
    EXPECT_FALSE(o.spinnerShown());
    for (int scene : {1, 0}) {
        o.world().loadScene(scene);
        EXPECT_EQ(shownInFrames(5), (std::vector<bool>{true, true, true, false, false})) << "load of scene " << scene;
        EXPECT_FALSE(bannersHeld());
    }
    EXPECT_EQ(loadingActivityIndicator::find(o.world()), indicator) << "kept across both loads";
}

TEST_F(LoadingIndicatorTest, ABackgroundLoadIsCoveredUntilItActivates) {
    AsyncOperationPtr load = SceneLoadReport::of(o.world()).loadAsync(1);
    load->allowSceneActivation = false;
    std::vector<bool> held = shownInFrames(30);
    EXPECT_EQ(held, std::vector<bool>(30, true));
    EXPECT_TRUE(bannersHeld());
    load->allowSceneActivation = true;
    ASSERT_TRUE(o.w.runUntil([&] { return load->isDone(); }, 2));
    EXPECT_EQ(shownInFrames(3), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(bannersHeld());
}

TEST_F(LoadingIndicatorTest, ATimedShowHoldsItForTheGivenGameTime) {
    indicator->loadingTimer(2);
    std::vector<bool> shown = shownInFrames(130);
    // 2 s at 60 frames a second (the wait ends in the frame that reaches it), then the two
    // frames of grace; shown from the first frame on, without a gap.
    const auto frames = static_cast<size_t>(std::find(shown.begin(), shown.end(), false) - shown.begin());
    EXPECT_GE(frames, 120u);
    EXPECT_LE(frames, 122u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), static_cast<long>(frames));
    EXPECT_FALSE(bannersHeld());
    indicator->loadingTimer(1);
    o.world().runFrames(1);
    EXPECT_TRUE(bannersHeld()) << "banners stay away while it is shown";
}

TEST_F(LoadingIndicatorTest, TimeOutHidesItForThreeFramesWhileTheLoadGoesOn) {
    AsyncOperationPtr load = SceneLoadReport::of(o.world()).loadAsync(1);
    load->allowSceneActivation = false;
    o.world().runFrames(2);
    indicator->timeOut = true;
    EXPECT_EQ(shownInFrames(6), (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_FALSE(indicator->timeOut);
    EXPECT_EQ(indicator->timeCount, 4);
}

TEST_F(LoadingIndicatorTest, ASecondIndicatorRemovesItself) {
    o.addIndicator();
    o.world().runFrames(1);
    std::vector<loadingActivityIndicator*> all;
    o.world().findObjectsOfType(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], indicator);
}

TEST_F(LoadingIndicatorTest, SwitchedOffItShowsNothing) {
    indicator->setEnabled(false);
    o.world().loadScene(1);
    EXPECT_EQ(shownInFrames(3), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace vx
