/*
 * Drives an Animator inside a test world and checks which state it reports: before it has a state,
 * after a switch by name, after a clip that hands over to another state, and after a long loop.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/anim/HumanoidClips.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

TEST(Animator, ReportsTheCurrentStateByName) {
    TestWorld w;
    Animator& animator = w->createObject("Talker").addComponent<Animator>();
    EXPECT_EQ(animator.currentStateName(), "");
    animator.addState({"Idle", makeIdleClip(), 1, ""});
    // The last field names the state that takes over when the clip ends, so Idle is back after 0.6
    // s.
    animator.addState({"Talk", makeAttackClip("talk"), 1, "Idle"});
    EXPECT_TRUE(animator.isInState("Idle"));

    EXPECT_TRUE(animator.play("Talk"));
    EXPECT_EQ(animator.currentStateName(0), "Talk");
    // An unknown name is refused and the current state keeps playing.
    EXPECT_FALSE(animator.play("Dance"));
    EXPECT_EQ(animator.currentStateName(), "Talk");

    w.runFor(0.6);  // the talk clip (0.5 s) has played out
    EXPECT_TRUE(animator.isInState("Idle"));
}

TEST(Animator, LoopingStateStays) {
    TestWorld w;
    Animator& animator = w->createObject("Talker").addComponent<Animator>();
    animator.addState({"Idle", makeIdleClip(), 1, ""});
    w.runFor(5);
    EXPECT_TRUE(animator.isInState("Idle"));
    EXPECT_LT(animator.normalizedTime(), 1);
}

}  // namespace
}  // namespace vx::test
