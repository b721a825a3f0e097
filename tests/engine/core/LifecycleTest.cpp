#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

class TaskProbe : public Component {
public:
    explicit TaskProbe(Journal& j) : journal(j) {}
    void start() override { startTask(run()); }
    Task run() {
        for (;;) {
            co_await nextFrame();
            journal.add("task", "next");
            co_await endOfFrame();
            journal.add("task", "end");
        }
    }
    Journal& journal;
};

TEST(Lifecycle, FrameOrderWithinOneFrame) {
    Journal j;  // outlives the world, which calls into it while tearing down
    TestWorld w;
    auto& o = w->createObject("a");
    o.addComponent<Recorder>(j, "a");
    o.addComponent<TaskProbe>(j);
    w.runFrames(2);  // the task starts in frame 1 and runs in frame 2
    j.lines.clear();
    w.runFrames(1);
    std::vector<std::string> expected = {"a.update", "task.next", "a.lateUpdate", "a.onGui", "task.end"};
    EXPECT_EQ(j.lines, expected);
}

TEST(Lifecycle, AwakeEnableThenStartBeforeFirstUpdate) {
    Journal j;  // outlives the world, which calls into it while tearing down
    TestWorld w;
    w->createObject("a").addComponent<Recorder>(j, "a");
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    w.runFrames(1);
    EXPECT_LT(j.indexOf("a.start"), j.indexOf("a.update"));
    w.runFrames(3);
    EXPECT_EQ(j.count("a.start"), 1);
    EXPECT_EQ(j.count("a.update"), 4);
}

TEST(Lifecycle, InactiveObjectAwakesAtFirstActivation) {
    Journal j;  // outlives the world, which calls into it while tearing down
    TestWorld w;
    auto& parent = w->createObject("parent");
    parent.setActive(false);
    auto& child = w->createObject("child", &parent);
    child.addComponent<Recorder>(j, "c");
    w.runFrames(2);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c.awake", "c.onEnable"}));
    w.runFrames(1);
    EXPECT_EQ(j.count("c.start"), 1);
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(j.count("c.awake"), 1);
    EXPECT_EQ(j.count("c.onDisable"), 1);
    EXPECT_EQ(j.count("c.onEnable"), 2);
}

TEST(Lifecycle, EnableAndDisableCallbacks) {
    Journal j;  // outlives the world, which calls into it while tearing down
    TestWorld w;
    auto& r = w->createObject("a").addComponent<Recorder>(j, "a");
    w.runFrames(1);
    r.setEnabled(false);
    r.setEnabled(false);
    w.runFrames(2);
    EXPECT_EQ(j.count("a.onDisable"), 1);
    EXPECT_EQ(j.count("a.update"), 1);
    r.setEnabled(true);
    w.runFrames(1);
    EXPECT_EQ(j.count("a.onEnable"), 2);
    EXPECT_EQ(j.count("a.update"), 2);
}

TEST(Lifecycle, BuildHoldsAwakeUntilFieldsAreSet) {
    Journal j;  // outlives the world, which calls into it while tearing down
    TestWorld w;
    Recorder* r = nullptr;
    w->build([&] {
        r = &w->createObject("a").addComponent<Recorder>(j, "a");
        r->id = "configured";
    });
    EXPECT_EQ(j.lines, (std::vector<std::string>{"configured.awake", "configured.onEnable"}));
}

TEST(Lifecycle, UpdatesRunInCreationOrder) {
    Journal j;  // outlives the world, which calls into it while tearing down
    TestWorld w;
    w->createObject("x").addComponent<Recorder>(j, "1");
    w->createObject("y").addComponent<Recorder>(j, "2");
    w->createObject("x2").addComponent<Recorder>(j, "3");
    w.runFrames(1);
    j.lines.clear();
    w.runFrames(1);
    EXPECT_LT(j.indexOf("1.update"), j.indexOf("2.update"));
    EXPECT_LT(j.indexOf("2.update"), j.indexOf("3.update"));
}

}  // namespace
}  // namespace vx::test
