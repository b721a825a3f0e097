#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

BuildList twoScenes() {
    return {{"PrePostAd", [](World& w) { w.createObject("startThing"); }},
            {"Game", [](World& w) { w.createObject("gameThing"); }}};
}

struct EventLog {
    std::vector<std::string> loaded, changed;
    Event<const SceneInfo&>::Connection a;
    Event<const SceneInfo&, const SceneInfo&>::Connection b;
    explicit EventLog(World& w)
        : a(w.sceneLoaded.add([this](const SceneInfo& s) { loaded.push_back(s.name); })),
          b(w.activeSceneChanged.add([this](const SceneInfo& from, const SceneInfo& to) {
              changed.push_back(from.name + ">" + to.name);
          })) {}
};

TEST(SceneLoad, LoadNowHappensAtFrameEndAndReplacesTheScene) {
    TestWorld w;
    w->setBuildList(twoScenes());
    EventLog events(w.world());
    w->loadScene(0);
    EXPECT_TRUE(w->isLoadingScene());
    EXPECT_EQ(w->find("startThing"), nullptr);
    w.runFrames(1);
    EXPECT_NE(w->find("startThing"), nullptr);
    w->loadScene("Game");
    w.runFrames(1);
    EXPECT_EQ(w->find("startThing"), nullptr);
    EXPECT_NE(w->find("gameThing"), nullptr);
    EXPECT_EQ(w->activeScene().buildIndex, 1);
    EXPECT_EQ(events.loaded, (std::vector<std::string>{"PrePostAd", "Game"}));
    EXPECT_EQ(events.changed, (std::vector<std::string>{">PrePostAd", "PrePostAd>Game"}));
}

TEST(SceneLoad, BackgroundLoadHoldsActivationKeepsKeptObjects) {
    TestWorld w;
    w->setBuildList(twoScenes());
    w->loadScene(0);
    w.runFrames(1);
    auto& kept = w->createObject("_VL Global Variable - do not destroy");
    w->dontDestroyOnLoad(kept);
    EventLog events(w.world());

    auto op = w->loadSceneAsync(1);
    op->allowSceneActivation = false;
    op->priority = 0;
    w.runFrames(30);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(w->isLoadingScene());
    EXPECT_EQ(w->find("gameThing"), nullptr);

    // A second request while the first is held starts nothing.
    auto second = w->loadSceneAsync(0);
    w.runFrames(5);
    EXPECT_FLOAT_EQ(second->progress(), 0.0f);
    EXPECT_EQ(w->activeScene().buildIndex, 0);

    op->allowSceneActivation = true;
    w.runFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(w->activeScene().buildIndex, 1);
    EXPECT_NE(w->find("gameThing"), nullptr);
    EXPECT_EQ(w->find("startThing"), nullptr);
    EXPECT_EQ(w->find("_VL Global Variable - do not destroy"), &kept);
    EXPECT_EQ(events.loaded, (std::vector<std::string>{"Game"}));
    EXPECT_EQ(events.changed, (std::vector<std::string>{"PrePostAd>Game"}));

    // The kept object moved back into the active scene goes with the next load.
    second.reset();
    w->moveToActiveScene(kept);
    w->loadScene(0);
    w.runFrames(8);
    EXPECT_EQ(w->find("_VL Global Variable - do not destroy"), nullptr);
}

TEST(SceneLoad, UnknownSceneIsAnErrorNotACrash) {
    TestWorld w;
    w->setBuildList(twoScenes());
    w->loadScene(7);
    auto op = w->loadSceneAsync(-1);
    w.runFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(w.log().count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace vx::test
