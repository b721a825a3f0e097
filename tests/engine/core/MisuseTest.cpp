// Misuse that the engine refuses (and leaves everything as it was) says so in one error line
// naming what failed and what to do instead.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/gui/Gui.h"
#include "engine/log/Log.h"
#include "engine/task/TaskScheduler.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// Opens one group and closes two: the depth goes to 1, back to 0, and the second endGroup() finds
// nothing open. The matched pair comes first, so the refusal concerns the extra call alone.
class UnbalancedGroups final : public Component {
public:
    void onGui() override {
        Gui& gui = world().gui();
        gui.beginGroup({10, 10, 100, 100});
        gui.endGroup();
        gui.endGroup();  // one too many
    }
};

class LateStarter final : public Component {
public:
    bool ran = false;
    // Begins as 1 so that the 0 expected later must have been written by startNow() and cannot be
    // left over from construction.
    TaskId started = 1;
    void startNow() {
        // The component is passed as a parameter instead of being captured. A coroutine keeps its
        // parameters in its own frame, while captures stay in the lambda object, a temporary that
        // is gone once this statement ends.
        started = startTask([](LateStarter& self) -> Task {
            self.ran = true;
            co_return;
        }(*this));
    }
};

struct Misuse {
    const char* name;
    std::function<void(TestWorld&)> act;  // refused; checks that nothing changed
    const char* says;                     // the error line holds this
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of the raw bytes of the struct.
void PrintTo(const Misuse& m, std::ostream* os) { *os << m.name; }

class Misuses : public ::testing::TestWithParam<Misuse> {};

TEST_P(Misuses, LogOneErrorLineAndChangeNothing) {
    TestWorld w;
    GetParam().act(w);
    // The count covers the whole act, so the set-up inside a row must not log an error either.
    EXPECT_EQ(w.log().count(LogLevel::Error), 1u);
    // back() is undefined on an empty list, so an empty log has to end the test here.
    ASSERT_FALSE(w.log().entries().empty());
    EXPECT_NE(w.log().entries().back().text.find(GetParam().says), std::string::npos) << w.log().entries().back().text;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, Misuses,
    ::testing::Values(
        Misuse{"ParentToItself",
               [](TestWorld& w) {
                   SceneObject& a = w->createObject("a");
                   a.setParent(&a);
                   EXPECT_EQ(a.parent(), nullptr);
               },
               "'a' cannot become the parent of 'a', which is the object itself: the hierarchy is left as it was"},
        Misuse{"ParentToOwnGrandchild",
               [](TestWorld& w) {
                   SceneObject& a = w->createObject("a");
                   SceneObject& b = w->createObject("b", &a);
                   SceneObject& c = w->createObject("c", &b);
                   // The chain is a > b > c, so accepting this would close the loop a > b > c > a
                   // and a walk up the parents would never end.
                   a.setParent(&c);
                   EXPECT_EQ(a.parent(), nullptr);
                   EXPECT_EQ(c.parent(), &b);
               },
               "'c' cannot become the parent of 'a', which is one of its own children: the hierarchy is left as it "
               "was; move 'c' out of 'a' first"},
        Misuse{"TaskOnAnInactiveObject",
               [](TestWorld& w) {
                   SceneObject& o = w->createObject("sleeper");
                   auto& starter = o.addComponent<LateStarter>();
                   o.setActive(false);
                   starter.startNow();
                   EXPECT_EQ(starter.started, 0u);
                   EXPECT_FALSE(starter.ran);
                   EXPECT_EQ(w->tasks().runningCount(), 0u);
               },
               "startTask on 'sleeper': the object is inactive, so the task was not started; start it once the "
               "object is active"},
        Misuse{"GuiGroupUnderflow",
               [](TestWorld& w) {
                   w->createObject("panel").addComponent<UnbalancedGroups>();
                   // onGui() is reached by running a frame; adding the component does not provoke
                   // the error by itself.
                   w.runFrames(1);
               },
               "GUI endGroup() without an open group in the onGui() of 'panel': ignored; call beginGroup() first"}),
    [](const ::testing::TestParamInfo<Misuse>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vx::test
