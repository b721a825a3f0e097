/*
 * Checks that a key press steps through the call states and sends each one as a string message to
 * a named object.
 */
#include "engine/sdk/CallStateNotifier.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

class CallListener : public Component {
public:
    std::vector<std::string> states;
    void awake() override {
        answer(CallStateNotifier::kMessage, [this](const MessageArg& arg) { states.push_back(std::get<std::string>(arg)); });
    }
};

TEST(CallStateNotifierTest, TheKeyPlaysRingingActiveAndIdleToTheTargetObject) {
    test::TestWorld w;
    // The test sets no target at first, so this name has to match the notifier's default one.
    auto& listener = w->createObject("VLCallStateBridge").addComponent<CallListener>();
    CallStateNotifier& notifier = CallStateNotifier::of(w.world());
    // The fourth press wraps around: 1, 2, 0 and then 1 again, which leaves the state at Ringing.
    for (int press = 0; press < 4; ++press) {
        w.pressKey(Key::F2);
        w.runFrames(2);  // down, then up
    }
    EXPECT_EQ(listener.states, (std::vector<std::string>{"1", "2", "0", "1"}));
    EXPECT_EQ(notifier.state(), CallState::Ringing);

    notifier.target = "nobody";
    EXPECT_FALSE(notifier.report(w.world(), CallState::Idle));
    EXPECT_EQ(listener.states.size(), 4u);
}

}  // namespace
}  // namespace vx
