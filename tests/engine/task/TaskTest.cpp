/*
 * Drives coroutine tasks through a test world frame by frame and checks when they resume, how they
 * nest, fail and stop, and how their memory is reused. A component starts its task in the first
 * frame it lives through, and from there the scheduler resumes the task whenever its awaited
 * condition falls due. Progress is read from a stage number or tick counter that the task body
 * writes between waits. The tests therefore depend on exact frame counts, and the first frame is
 * spent on starting the task.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/task/TaskFrameCache.h"
#include "engine/task/TaskScheduler.h"
#include "engine/time/Time.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// Runs a task and counts how far it got.
class Runner : public Component {
public:
    // Kept as a member because a coroutine lambda's captures live in the closure object, not in
    // the coroutine frame, so the closure has to outlive the task.
    std::function<Task(Runner&)> body;
    int stage = 0;
    TaskId id = 0;
    void start() override { id = startTask(body(*this)); }
};

// The body is assigned after addComponent, which works because start runs later, in the next
// frame. Were start called inside addComponent, it would call an empty std::function and throw.
Runner& spawnRunner(TestWorld& w, std::function<Task(Runner&)> body, const char* name = "runner") {
    auto& r = w->createObject(name).addComponent<Runner>();
    r.body = std::move(body);
    return r;
}

TEST(Tasks, EachAwaitableResumesWhenDue) {
    TestWorld w;  // 60 frames per second
    auto& r = spawnRunner(w, [](Runner& self) -> Task {
        self.stage = 1;
        co_await nextFrame();
        self.stage = 2;
        co_await frames(3);
        self.stage = 3;
        co_await seconds(0.5);
        self.stage = 4;
        co_await realSeconds(0.25);
        self.stage = 5;
        co_await until([&self] { return self.world().input().getKey(Key::Space); });
        self.stage = 6;
        co_await endOfFrame();
        self.stage = 7;
    });
    w.runFrames(1);
    EXPECT_EQ(r.stage, 1);
    w.runFrames(1);
    EXPECT_EQ(r.stage, 2);
    // The wait of three frames began in frame 2 and is due in frame 5, so after frames 3 and 4 the
    // stage is unchanged.
    w.runFrames(2);
    EXPECT_EQ(r.stage, 2);
    w.runFrames(1);
    EXPECT_EQ(r.stage, 3);
    // Both time waits are checked a little before and a little after they are due, so that
    // rounding of summed frame times cannot break the test. The half second starts in frame 5 and
    // ends near frame 35; the checks fall after frames 33 and 36.
    w.runFrames(28);  // half a second is 30 frames
    EXPECT_EQ(r.stage, 3);
    w.runFrames(3);
    EXPECT_EQ(r.stage, 4);
    w.runFrames(12);  // a quarter second is 15 frames
    EXPECT_EQ(r.stage, 4);
    w.runFrames(4);
    EXPECT_EQ(r.stage, 5);
    w.runFrames(5);
    EXPECT_EQ(r.stage, 5);  // the predicate does not hold yet
    w->input().keyDown(Key::Space);
    w.runFrames(1);  // resumed after the updates, then once more at the end of the same frame
    EXPECT_EQ(r.stage, 7);
    EXPECT_FALSE(w->tasks().isRunning(r.id));
}

TEST(Tasks, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeWaitsGoOn) {
    TestWorld w;
    auto& game = spawnRunner(w, [](Runner& self) -> Task {
        co_await seconds(1.0);
        self.stage = 1;
    }, "game");
    auto& real = spawnRunner(w, [](Runner& self) -> Task {
        co_await realSeconds(1.0);
        self.stage = 1;
    }, "real");
    // Set before the first frame, so the game-time wait gains nothing during the two seconds that
    // follow. It then needs its whole second at scale 1, and the extra 0.1 is slack.
    w->time().timeScale = 0;
    w.runFor(2.0);
    EXPECT_EQ(game.stage, 0);
    EXPECT_EQ(real.stage, 1);
    w->time().timeScale = 1;
    w.runFor(1.1);
    EXPECT_EQ(game.stage, 1);
}

TEST(Tasks, AwaitingATaskRunsItAsAChild) {
    TestWorld w;
    std::vector<int> order;
    auto child = [&order](int v) -> Task {
        order.push_back(v);
        co_await frames(2);
        order.push_back(v + 1);
    };
    auto instant = [&order]() -> Task {
        order.push_back(100);
        co_return;
    };
    spawnRunner(w, [&](Runner&) -> Task {
        co_await child(10);
        order.push_back(20);
        co_await instant();
        order.push_back(30);
    });
    w.runFrames(1);
    EXPECT_EQ(order, (std::vector<int>{10}));
    // The child resumes in frame 3 and adds 11. Its parent goes on in that same frame, and a child
    // that never waits costs no frame either, so 20, 100 and 30 follow at once.
    w.runFrames(2);
    EXPECT_EQ(order, (std::vector<int>{10, 11, 20, 100, 30}));
}

TEST(Tasks, AThrowingTaskFailsAloneWithOneErrorLineAndTheFrameGoesOn) {
    struct Case {
        const char* what;
        int framesBeforeThrow;  // 0: throws before its first wait
    };
    for (const Case& c : {Case{"throws at once", 0}, Case{"throws after waiting", 2}}) {
        TestWorld w;
        int otherTicks = 0;
        spawnRunner(w, [&otherTicks](Runner&) -> Task {
            for (;;) {
                ++otherTicks;
                co_await nextFrame();
            }
        }, "bystander");
        auto& failing = spawnRunner(w, [n = c.framesBeforeThrow](Runner& self) -> Task {
            // The co_await makes this lambda a coroutine even when n is 0 and the wait is skipped,
            // so the throw still happens inside a task.
            if (n > 0) co_await frames(n);
            self.stage = 1;
            throw std::runtime_error("the road ends here");
        }, "thrower");
        // With 2 waiting frames the task starts in frame 1 and throws in frame 3. The fourth frame
        // would show a second error line if the failed task were run again.
        w.runFrames(c.framesBeforeThrow + 2);
        EXPECT_EQ(failing.stage, 1) << c.what;
        EXPECT_FALSE(w->tasks().isRunning(failing.id)) << c.what;
        EXPECT_EQ(w.log().count(LogLevel::Error), 1u) << c.what;
        EXPECT_TRUE(w.log().contains("Task of 'thrower' failed and was ended: the road ends here")) << c.what;
        int before = otherTicks;
        w.runFrames(3);
        // The bystander ticks once a frame, so three more ticks show that no frame was cut short
        // by the failure.
        EXPECT_EQ(otherTicks, before + 3) << c.what;
        EXPECT_EQ(w->tasks().runningCount(), 1u) << c.what;
    }
}

TEST(Tasks, AChildsFailureComesOutOfTheAwaitInItsParent) {
    TestWorld w;
    auto failingChild = [](int waitFrames) -> Task {
        if (waitFrames > 0) co_await frames(waitFrames);
        throw std::runtime_error("child broke");
    };
    std::vector<std::string> caught;
    auto& catcher = spawnRunner(w, [&](Runner& self) -> Task {
        // With 0 the child throws before its first wait, with 1 after being resumed by the
        // scheduler. Both ways the exception has to surface at the co_await inside the try block.
        for (int waitFrames : {0, 1}) {
            try {
                co_await failingChild(waitFrames);
            } catch (const std::runtime_error& e) {
                caught.push_back(e.what());
            }
        }
        self.stage = 1;
    }, "catcher");
    auto& passer = spawnRunner(w, [&](Runner& self) -> Task {
        co_await failingChild(1);
        self.stage = 1;  // never reached
    }, "passer");
    w.runFrames(4);
    EXPECT_EQ(caught, (std::vector<std::string>{"child broke", "child broke"}));
    EXPECT_EQ(catcher.stage, 1);
    EXPECT_EQ(passer.stage, 0);
    EXPECT_FALSE(w->tasks().isRunning(passer.id));
    // Only the failure nobody caught is logged, once, under the owner's name.
    EXPECT_EQ(w.log().count(LogLevel::Error), 1u);
    EXPECT_TRUE(w.log().contains("Task of 'passer' failed and was ended: child broke"));
}

TEST(Tasks, StopWithObjectDestroyOrDeactivationButNotComponentDisable) {
    struct Case {
        const char* what;
        std::function<void(TestWorld&, Runner&)> act;
        bool keepsRunning;
    };
    std::vector<Case> cases = {
        {"component disabled", [](TestWorld&, Runner& r) { r.setEnabled(false); }, true},
        {"object deactivated", [](TestWorld&, Runner& r) { r.object().setActive(false); }, false},
        {"parent deactivated", [](TestWorld& w, Runner& r) {
             // The runner's own object is not switched off here, it becomes inactive through its
             // parent.
             auto& p = w->createObject("parent");
             r.object().setParent(&p);
             p.setActive(false);
         }, false},
        {"object destroyed", [](TestWorld& w, Runner& r) { w->destroy(&r.object()); }, false},
    };
    for (const Case& c : cases) {
        TestWorld w;
        int ticks = 0;
        auto& r = spawnRunner(w, [&ticks](Runner&) -> Task {
            for (;;) {
                ++ticks;
                co_await nextFrame();
            }
        });
        w.runFrames(2);
        c.act(w, r);
        // The object may be gone after act, so from here on r is not used, just the local counter
        // and the world.
        int before = ticks;
        w.runFrames(3);
        EXPECT_EQ(ticks > before, c.keepsRunning) << c.what;
        EXPECT_EQ(w->tasks().runningCount() == 1, c.keepsRunning) << c.what;
    }
}

// Ended tasks leave their frames to the next tasks of the same size, and no more than a bounded
// number of them: a burst of tasks does not keep its memory for ever.
TEST(Tasks, EndedTasksFramesAreReusedWithinABound) {
    TestWorld w;
    auto oneFrame = [](Runner& self) -> Task {
        co_await nextFrame();
        self.stage = 1;
    };
    // The count is not tied to a world, and earlier tests may have left frames behind, so the
    // checks below compare against this starting value.
    const size_t before = taskFrames::kept();
    std::vector<Runner*> burst;
    // 200 tasks are alive together, far more than the 64 frames that may be kept, so the bound is
    // really reached for.
    for (int i = 0; i < 200; ++i) burst.push_back(&spawnRunner(w, oneFrame));
    w.runFrames(3);
    for (const Runner* r : burst) ASSERT_EQ(r->stage, 1);
    const size_t afterBurst = taskFrames::kept();
    EXPECT_GT(afterBurst, before);
    EXPECT_LE(afterBurst, before + 64);

    // The same lambda gives the same coroutine frame size, which is what lets this task take a
    // kept frame. The count drops by one while it runs and returns when it ends.
    auto& next = spawnRunner(w, oneFrame);
    w.runFrames(1);  // started: its frame is one of those kept
    EXPECT_EQ(taskFrames::kept(), afterBurst - 1);
    w.runFrames(2);
    EXPECT_EQ(next.stage, 1);
    EXPECT_EQ(taskFrames::kept(), afterBurst);
}

}  // namespace
}  // namespace vx::test
