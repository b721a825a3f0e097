/*
 * Checks clip playback: queued and direct cross-fades, speed, wrap modes, automatic start and
 * unknown names. Clips made by slide move one bone along x, so the bone's position tells which
 * clips act on it and with what weight. Tests that need exact times call advance themselves, while
 * those on automatic play and disabling let the world run its frames.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// A clip that moves the child "Bone" along x from `from` to `to` over its length.
AnimationClipPtr slide(std::string name, float length, AnimationWrapMode wrap, float from, float to) {
    // The pose addresses the bone by name, so the actor needs a child called "Bone". With from
    // equal to to, the clip holds one position, which then identifies it.
    return makeClip(std::move(name), length, wrap, [=](float t, Pose& out) {
        out = Pose{{"Bone", {lerp(from, to, t / length), 0, 0}, Quat::identity()}};
    });
}

// An actor with a one-time "jump" that holds x at 0 and a looping "run" that holds it at 10.
// Automatic play is off, so that nothing moves before a test starts a clip.
struct Player {
    Player() {
        w->build([&] {
            object = &w->createObject("Actor");
            bone = &w->createObject("Bone", object);
            animation = &object->addComponent<Animation>();
            animation->playAutomatically = false;
            animation->addClip(slide("jump", 0.8f, AnimationWrapMode::Once, 0, 0));
            animation->addClip(slide("run", 1.0f, AnimationWrapMode::Loop, 10, 10));
        });
    }
    TestWorld w;
    SceneObject* object = nullptr;
    SceneObject* bone = nullptr;
    Animation* animation = nullptr;
};

TEST(Animation, CrossFadeQueuedStartsAsTheCurrentClipEnds) {
    Player p;
    Animation& a = *p.animation;
    a.play("jump");
    AnimationState& run = a.crossFadeQueued("run", 0.2f);
    // Set while the clip is still queued; the speed must still be there once it plays.
    run.speed = 3;
    // Leaves 0.5 s of the 0.8 s jump, more than the 0.2 s fade, so the run must not have started.
    a.advance(0.3f);
    EXPECT_TRUE(a.isPlaying("jump"));
    EXPECT_FALSE(a.isPlaying("run"));
    EXPECT_FLOAT_EQ(p.bone->localPosition.x, 0);

    a.advance(0.35f);  // 0.15 s of the jump left: within the fade
    EXPECT_TRUE(a.isPlaying("run"));
    // Longer than both the 0.15 s left of the jump and the fade, so the run has full weight and
    // the bone stands at 10.
    a.advance(0.3f);
    EXPECT_FALSE(a.isPlaying("jump"));
    EXPECT_FLOAT_EQ(a["run"].weight, 1);
    EXPECT_FLOAT_EQ(a["run"].speed, 3);
    EXPECT_FLOAT_EQ(p.bone->localPosition.x, 10);
}

TEST(Animation, PlayNowQueueStartsAtOnce) {
    Player p;
    p.animation->play("jump");
    p.animation->crossFadeQueued("run", 0.2f, QueueMode::PlayNow);
    EXPECT_TRUE(p.animation->isPlaying("run"));
    EXPECT_EQ(p.animation->queuedCount(), 0);
}

TEST(Animation, StateSpeedScalesProgress) {
    const float speeds[] = {0.5f, 1, 2};
    for (float speed : speeds) {
        SCOPED_TRACE(speed);
        // A new player for each speed, since playing a clip that already runs does not rewind it.
        Player p;
        p.animation->play("run");
        (*p.animation)["run"].speed = speed;
        p.animation->advance(0.2f);
        EXPECT_NEAR((*p.animation)["run"].time, 0.2f * speed, 1e-5f);
        // The run lasts 1 s, so its normalized time equals its time: at speed 2, 0.2 s gives 0.4
        // for both.
        EXPECT_NEAR((*p.animation)["run"].normalizedTime(), 0.2f * speed, 1e-5f);
    }
}

TEST(Animation, OnceClipStopsAndRewindsAtItsEnd) {
    Player p;
    p.animation->play("jump");
    p.animation->advance(0.9f);
    EXPECT_FALSE(p.animation->isPlaying("jump"));
    // Past its 0.8 s the clip goes back to 0 rather than resting on its last frame.
    EXPECT_FLOAT_EQ((*p.animation)["jump"].time, 0);
}

TEST(Animation, LoopClipWraps) {
    Player p;
    p.animation->play("run");
    p.animation->advance(2.25f);
    EXPECT_TRUE(p.animation->isPlaying("run"));
    // 2.25 s is two full loops of 1 s and a quarter of the third.
    EXPECT_NEAR((*p.animation)["run"].time, 0.25f, 1e-4f);
}

TEST(Animation, PlayOnAPlayingClipDoesNotRewind) {
    Player p;
    p.animation->play("run");
    p.animation->advance(0.4f);
    p.animation->play("run");
    // A rewind would have left 0 here.
    EXPECT_NEAR((*p.animation)["run"].time, 0.4f, 1e-5f);
}

TEST(Animation, CrossFadeBlendsThePosesByWeight) {
    TestWorld w;
    SceneObject& actor = w->createObject("Actor");
    SceneObject& bone = w->createObject("Bone", &actor);
    Animation& a = actor.addComponent<Animation>();
    a.addClip(slide("left", 1, AnimationWrapMode::Loop, 0, 0));
    a.addClip(slide("right", 1, AnimationWrapMode::Loop, 4, 4));
    a.play("left");
    a.crossFade("right", 1.0f);
    a.advance(0.5f);
    // Halfway through the 1 s fade both weights are 0.5: 0 * 0.5 + 4 * 0.5 = 2.
    EXPECT_NEAR(bone.localPosition.x, 2, 1e-4f);
    a.advance(0.6f);
    EXPECT_FALSE(a.isPlaying("left"));
    EXPECT_NEAR(bone.localPosition.x, 4, 1e-4f);
}

TEST(Animation, DefaultClipIsAStateAndPlaysAutomatically) {
    TestWorld w;
    SceneObject& actor = w->createObject("Actor");
    w->createObject("Bone", &actor);
    Animation* a = nullptr;
    w->build([&] {
        a = &actor.addComponent<Animation>();
        // Only the default clip is set, with no addClip or play call; it must still get a state
        // under its name and start by itself.
        a->clip = slide("idle", 2, AnimationWrapMode::Loop, 0, 2);
    });
    EXPECT_TRUE(a->isPlaying("idle"));
    (*a)[a->clip->name].speed = 2;
    w.runFor(0.5);
    // 0.5 s at speed 2 gives 1.0; the tolerance leaves room for the frame steps.
    EXPECT_NEAR((*a)["idle"].time, 1.0f, 0.05f);
    EXPECT_EQ(a->getClip("idle"), a->clip);
}

TEST(Animation, DisabledPlayerLeavesTheBonesAlone) {
    TestWorld w;
    SceneObject& actor = w->createObject("Actor");
    SceneObject& bone = w->createObject("Bone", &actor);
    Animation* a = nullptr;
    w->build([&] {
        a = &actor.addComponent<Animation>();
        a->clip = slide("walk", 1, AnimationWrapMode::Loop, 0, 1);
    });
    w.runFor(0.2);
    const float before = bone.localPosition.x;
    EXPECT_GT(before, 0.1f);
    a->setEnabled(false);
    w.runFor(0.3);
    EXPECT_FLOAT_EQ(bone.localPosition.x, before);
    a->setEnabled(true);
    // At most 0.2 + 0.3 + 0.3 = 0.8 s of the 1 s loop have passed, so x cannot have wrapped back
    // and must be larger.
    w.runFor(0.3);
    EXPECT_GT(bone.localPosition.x, before + 0.2f);
}

TEST(Animation, UnknownClipNamesChangeNothing) {
    Player p;
    p.animation->play("run");
    EXPECT_FALSE(p.animation->play("nope"));
    (*p.animation)["nope"].speed = 9;
    // The state handed out for an unknown name can be written to without effect: the 9 is gone at
    // the next lookup, which reads 1 again.
    EXPECT_FLOAT_EQ((*p.animation)["nope"].speed, 1);
    // An unknown name still yields a state to write to, but nothing is queued and the run goes on.
    p.animation->crossFadeQueued("nope", 0.2f).speed = 4;
    EXPECT_TRUE(p.animation->isPlaying("run"));
    EXPECT_EQ(p.animation->queuedCount(), 0);
}

}  // namespace
}  // namespace vx::test
