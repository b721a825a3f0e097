#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// Does what it is told to in its update.
class Acting : public Component {
public:
    Acting(Journal& j, std::string id) : journal(j), id(std::move(id)) {}
    void update() override {
        journal.add(id, "update");
        if (act) std::exchange(act, nullptr)();
    }
    Journal& journal;
    std::string id;
    std::function<void()> act;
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

// Components of one class that follow one another are updated in one loop: one switched off by
// an earlier update of the frame is passed over however it went (disabled, deactivated,
// destroyed), and one made during the updates has its first update in the next frame.
TEST(Lifecycle, AnUpdateThatSwitchesOthersOffOrMakesOneActsAtOnce) {
    Journal j;
    TestWorld w;
    auto& a = w->createObject("a").addComponent<Acting>(j, "a");
    auto& b = w->createObject("b").addComponent<Acting>(j, "b");
    auto& c = w->createObject("c").addComponent<Acting>(j, "c");
    auto& d = w->createObject("d").addComponent<Acting>(j, "d");
    w->createObject("e").addComponent<Recorder>(j, "e");
    auto& f = w->createObject("f").addComponent<Acting>(j, "f");
    w.runFrames(1);
    a.act = [&] {
        b.setEnabled(false);
        w->createObject("made").addComponent<Acting>(j, "made");
    };
    c.act = [&] {
        d.object().setActive(false);
        w->destroy(&f);
    };
    j.lines.clear();
    w.runFrames(1);
    for (const char* ran : {"a.update", "c.update", "e.update"}) EXPECT_EQ(j.count(ran), 1) << ran;
    for (const char* skipped : {"b.update", "d.update", "f.update", "made.update"}) EXPECT_EQ(j.count(skipped), 0) << skipped;
    w.runFrames(1);
    EXPECT_EQ(j.count("made.update"), 1);
    EXPECT_EQ(j.count("a.update"), 2);
}

// The update order stays the creation order where classes alternate, as components are made
// and destroyed between frames and during the updates.
TEST(Lifecycle, UpdatesKeepCreationOrderAsComponentsComeAndGo) {
    Journal j;
    TestWorld w;
    auto& a1 = w->createObject("a1").addComponent<Acting>(j, "a1");
    auto& r1 = w->createObject("r1").addComponent<Recorder>(j, "r1");
    w->createObject("a2").addComponent<Acting>(j, "a2");
    w->createObject("r2").addComponent<Recorder>(j, "r2");
    w.runFrames(1);
    a1.act = [&] {
        w->destroy(&r1);
        w->createObject("a3").addComponent<Acting>(j, "a3");
    };
    auto updates = [&j] {
        std::vector<std::string> out;
        for (const std::string& line : j.lines)
            if (line.ends_with(".update")) out.push_back(line.substr(0, line.size() - 7));
        j.lines.clear();
        return out;
    };
    updates();
    w.runFrames(1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a1", "a2", "r2"}));
    w->createObject("r3").addComponent<Recorder>(j, "r3");
    w->createObject("a4").addComponent<Acting>(j, "a4");
    w.runFrames(1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a1", "a2", "r2", "a3", "r3", "a4"}));
}

}  // namespace
}  // namespace vx::test
