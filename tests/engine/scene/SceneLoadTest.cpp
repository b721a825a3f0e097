/*
 * Checks when a scene change takes effect and what it does to objects, events and component
 * lifecycles. A build list pairs scene names with builder functions, a load is requested by index
 * or name, and the tests run frames by hand to pin down in which frame something happens. A
 * background load is followed through the handle it returns: progress climbs to 0.9 while the
 * scene is built, and the swap waits there as long as allowSceneActivation is false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// Each scene makes one object with its own name, so a find tells which scene is running.
BuildList twoScenes() {
    return {{"PrePostAd", [](World& w) { w.createObject("startThing"); }},
            {"Game", [](World& w) { w.createObject("gameThing"); }}};
}

// The handlers capture this, so the log has to stay where it was built. The vectors come before
// the connections and so exist before a handler can write to them.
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
    // The request alone runs no builder; the scene appears at the end of the next frame.
    EXPECT_EQ(w->find("startThing"), nullptr);
    w.runFrames(1);
    EXPECT_NE(w->find("startThing"), nullptr);
    w->loadScene("Game");
    w.runFrames(1);
    EXPECT_EQ(w->find("startThing"), nullptr);
    EXPECT_NE(w->find("gameThing"), nullptr);
    EXPECT_EQ(w->activeScene().buildIndex, 1);
    EXPECT_EQ(events.loaded, (std::vector<std::string>{"PrePostAd", "Game"}));
    // The first change starts from a scene with an empty name, which gives ">PrePostAd".
    EXPECT_EQ(events.changed, (std::vector<std::string>{">PrePostAd", "PrePostAd>Game"}));
}

TEST(SceneLoad, BackgroundLoadHoldsActivationKeepsKeptObjects) {
    TestWorld w;
    w->setBuildList(twoScenes());
    w->loadScene(0);
    w.runFrames(1);
    auto& kept = w->createObject("_VL Global Variable - do not destroy");
    w->dontDestroyOnLoad(kept);
    // Created after the first load, so it records only what the background load causes.
    EventLog events(w.world());

    auto op = w->loadSceneAsync(1);
    op->allowSceneActivation = false;
    op->priority = 0;
    w.runFrames(30);
    // 0.9 means fully built but not activated; 30 frames are far more than this one-step scene
    // needs.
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
    // Takes back dontDestroyOnLoad. The next load destroys the object, so the check after it goes
    // by name and no longer touches the reference.
    w->moveToActiveScene(kept);
    w->loadScene(0);
    w.runFrames(8);
    EXPECT_EQ(w->find("_VL Global Variable - do not destroy"), nullptr);
}

// Counts its frames and writes its lifecycle into a journal.
class Marker final : public Component {
public:
    // The journal is held by reference and has to outlive the component, which is why the tests
    // declare their StepScenes before the world.
    explicit Marker(std::vector<std::string>& journal) : journal_(journal) {}
    int updates = 0;
    void awake() override { journal_.push_back(objectName() + ".awake"); }
    void onEnable() override { journal_.push_back(objectName() + ".onEnable"); }
    // Kept out of the journal, so that loads taking different numbers of frames still give equal
    // journals.
    void update() override { ++updates; }

private:
    std::vector<std::string>& journal_;
};

// Five steps; each makes one object (children of the first two, one inactive) with a marker.
SceneBuild fiveSteps(World& w, std::vector<std::string>& journal) {
    // Each co_yield ends a step and reports the share built so far; four yields make five steps,
    // the last ending with the function. The coroutine keeps its parameters as references, so
    // world and journal must live until the build is over.
    SceneObject& root = w.createObject("root");
    root.addComponent<Marker>(journal);
    co_yield 0.2f;
    SceneObject& child = w.createObject("child", &root);
    co_yield 0.4f;
    w.createObject("other").addComponent<Marker>(journal);
    co_yield 0.6f;
    child.addComponent<Marker>(journal);  // after "other": awake follows the order of components
    SceneObject& sleeper = w.createObject("sleeper", &root);
    // Switched off before the marker is added, so this marker must never appear in the journal.
    sleeper.setActive(false);
    sleeper.addComponent<Marker>(journal);
    co_yield 0.8f;
    w.createObject("last").addComponent<Marker>(journal);
}

struct StepScenes {
    std::vector<std::string> journal;
    BuildList list() {
        return {{"Start", [this](World& w) { w.createObject("startThing").addComponent<Marker>(journal); }},
                {"Steps", [this](World& w) { return fiveSteps(w, journal); }}};
    }
};

TEST(SceneLoad, BackgroundLoadBuildsOneStepPerFrameWhileTheSceneRunsOn) {
    StepScenes scenes;
    TestWorld w;
    w->setBuildList(scenes.list());
    w->loadScene(0);
    w.runFrames(1);
    auto& running = *w->find("startThing")->getComponent<Marker>();
    // Drops the start scene's own entries, so that whatever is written from here on comes from the
    // new scene.
    scenes.journal.clear();

    auto op = w->loadSceneAsync(1);
    op->allowSceneActivation = false;
    // Progress is the yielded share times 0.9: 0.2 gives 0.18 and 0.8 gives 0.72. The fifth frame
    // finishes the build at 0.9, and the sixth shows that it holds there.
    const float expected[] = {0.18f, 0.36f, 0.54f, 0.72f, 0.9f, 0.9f};
    for (float progress : expected) {
        int updates = running.updates;
        w.runFrames(1);
        EXPECT_FLOAT_EQ(op->progress(), progress);
        EXPECT_EQ(running.updates, updates + 1);  // the start scene goes on
    }
    // Built but held: nothing of it is awake, found or active, and it is not the active scene.
    EXPECT_TRUE(scenes.journal.empty());
    EXPECT_EQ(w->find("root"), nullptr);
    EXPECT_EQ(w->activeScene().name, "Start");
    EXPECT_EQ(w->loadingScene().name, "Steps");
    EXPECT_EQ(w->findObjectOfType<Marker>(), &running);

    op->allowSceneActivation = true;
    w.runFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(w->activeScene().name, "Steps");
    EXPECT_FALSE(w->loadingScene().isValid());
    EXPECT_EQ(w->find("startThing"), nullptr);
    ASSERT_NE(w->find("child"), nullptr);
    EXPECT_EQ(w->find("child")->parent(), w->find("root"));
    EXPECT_EQ(w->find("sleeper"), nullptr);  // inactive by its own flag
    EXPECT_EQ(scenes.journal, (std::vector<std::string>{"root.awake", "root.onEnable", "other.awake",
                                                        "other.onEnable", "child.awake", "child.onEnable",
                                                        "last.awake", "last.onEnable"}));
    // A count of 1 after this frame shows that the new scene got no update in the frame that
    // activated it.
    w.runFrames(1);
    EXPECT_EQ(w->find("last")->getComponent<Marker>()->updates, 1);
}

TEST(SceneLoad, BackgroundAndImmediateLoadsWakeTheSameWay) {
    StepScenes now, background;
    TestWorld a, b;
    a->setBuildList(now.list());
    b->setBuildList(background.list());
    a->loadScene(1);
    a.runFrames(1);
    b->loadSceneAsync(1);
    // Five frames for the five steps and one more to leave room for the activation.
    b.runFrames(6);
    EXPECT_EQ(now.journal, background.journal);
    // Two empty journals would be equal as well. Four active markers with two entries each make 8.
    EXPECT_EQ(now.journal.size(), 8u);
}

TEST(SceneLoad, PriorityAndTheTimeBudgetSetTheStepsPerFrame) {
    struct Case {
        const char* what;
        SceneLoadBudget budget;
        int priority;
        int frames;  // until the five steps are done
    };
    // Five steps at one a frame take 5 frames, at two a frame 3, and at three a frame (priority 2)
    // 2. With a time budget the time decides instead of the step count, but at least one step runs
    // each frame, so even 1e-9 finishes in 5.
    for (const Case& c : {Case{"one step a frame", {0, 1}, 0, 5}, Case{"priority 2 triples it", {0, 1}, 2, 2},
                          Case{"two steps a frame", {0, 2}, 0, 3},
                          Case{"a budget one step always overruns", {1e-9, 1}, 0, 5},
                          Case{"a budget that takes it all", {1000, 1}, 0, 1}}) {
        StepScenes scenes;
        WorldConfig config;
        // Declared before the world so that the directory is still there while the world shuts
        // down.
        TempDir dir;
        config.dataDir = dir.path();
        config.echoLog = false;
        config.sceneLoadBudget = c.budget;
        World w(std::move(config));
        w.setBuildList(scenes.list());
        auto op = w.loadSceneAsync(1);
        op->allowSceneActivation = false;
        op->priority = c.priority;
        int frames = 0;
        // The cap of 10 turns a load that never advances into a failed count instead of an endless
        // loop.
        while (op->progress() < 0.9f && frames < 10) {
            w.frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

TEST(SceneLoad, UnknownSceneIsAnErrorNotACrash) {
    TestWorld w;
    w->setBuildList(twoScenes());
    w->loadScene(7);
    auto op = w->loadSceneAsync(-1);
    w.runFrames(1);
    // A load that cannot start counts as done, so code waiting for the handle does not wait
    // forever. Each of the two bad requests logs one error.
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(w.log().count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace vx::test
