/*
 * Checks a handful of small game components, each in a world of its own: a scrolling water
 * texture, a random skin and clip, a timed removal, a generated pixel and a spinning coin. The
 * usual path is to create an object, add the component, advance the world and read the object, its
 * material or the component. Settings are filled in before the first frame, because some
 * components act on them as soon as frames run. Where a material is involved, the shared one is
 * also checked, since other objects may use it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "game/AutoDestruct.h"
#include "game/CreateObjects.h"
#include "game/TextureAnimationChange.h"
#include "game/csGold.h"
#include "game/vorlaneWaterMovement.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// The length of one simulated frame, needed to turn a number of frames into seconds.
constexpr float kStep = 1.0f / 60.0f;

TEST(vorlaneWaterMovement, OffsetPingPongsBetweenZeroAndFifteen) {
    struct Row {
        float time, expected;
    };
    // Time × speed runs up to 100 and back, and 0.15 of it is the offset: 10 × 0.7 = 7 gives 1.05,
    // 100 gives the top at 15, 150 is back at 50 and gives 7.5, 200 gives 0 and 250 climbs to 7.5
    // again.
    const Row rows[] = {{0, 0}, {10, 1.05f}, {100 / 0.7f, 15}, {150 / 0.7f, 7.5f}, {200 / 0.7f, 0}, {250 / 0.7f, 7.5f}};
    for (const Row& row : rows) EXPECT_NEAR(vorlaneWaterMovement::offsetAt(row.time, 0.7f), row.expected, 1e-3) << row.time;
}

TEST(vorlaneWaterMovement, ScrollsWhileActiveAndKeepsItsLastOffsetOnceStopped) {
    TestWorld w;
    SceneObject& plane = w->createObject("water");
    auto shared = std::make_shared<Material>(ShaderKind::Transparent);
    auto& renderer = plane.addComponent<MeshRenderer>(shared);
    auto& water = plane.addComponent<vorlaneWaterMovement>();
    w.runFor(2);
    // This is the renderer's own copy, apart from the shared material, and the reference stays in
    // use for the rest of the test.
    const Material& m = *renderer.material();
    float p = vorlaneWaterMovement::offsetAt(w->time().time(), 0.7f);
    // About 2 × 0.7 × 0.15 = 0.21 after two seconds. Without this check a component that never
    // scrolls could pass with an offset near zero.
    EXPECT_GT(p, 0.1f);
    EXPECT_EQ(m.mainTextureOffset, (Vec2{p, p}));
    EXPECT_EQ(m.mainTextureScale, (Vec2{3, 3}));
    EXPECT_FLOAT_EQ(m.color.a, 0.5f);
    EXPECT_EQ(shared->mainTextureOffset, (Vec2{0, 0}));  // the shared material stays as it was

    water.isActive = false;
    w.runFor(1);
    // The clock has gone on for a second, so a component still following the time would no longer
    // show p.
    EXPECT_EQ(m.mainTextureOffset, (Vec2{p, p}));
}

TEST(TextureAnimationChange, GivesTheFirstSkinARandomTextureAndPlaysARandomClip) {
    TestWorld w;
    auto skinTexture = std::make_shared<Texture>(1, 1);
    SceneObject* character = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    auto shared = std::make_shared<Material>(ShaderKind::Lit);
    w->build([&] {
        character = &w->createObject("enemy");
        SceneObject& body = w->createObject("body", character);
        skin = &body.addComponent<SkinnedMeshRenderer>(std::make_shared<Mesh>(), shared);
        auto& player = character->addComponent<Animation>();
        // With automatic playing off, a running clip can only have been started by the component.
        player.playAutomatically = false;
        player.addClip(makeIdleClip("idle"));
        player.addClip(makeRunClip("run"));
        auto& change = character->addComponent<TextureAnimationChange>();
        // Lists of one entry make the random choice certain. "run" is in the player but not in the
        // list, so it must not be picked.
        change.Textures = {skinTexture};
        change.Animations = {"idle"};
    });
    w.runFrames(1);
    EXPECT_EQ(skin->material()->mainTexture(), skinTexture);
    EXPECT_EQ(shared->mainTexture(), nullptr);
    EXPECT_TRUE(character->getComponent<Animation>()->isPlaying("idle"));
    EXPECT_FALSE(character->getComponent<Animation>()->isPlaying("run"));
}

TEST(TextureAnimationChange, LeavesTheObjectAloneWithEmptyLists) {
    TestWorld w;
    SceneObject& character = w->createObject("enemy");
    auto shared = std::make_shared<Material>(ShaderKind::Lit);
    auto& skin = character.addComponent<SkinnedMeshRenderer>(std::make_shared<Mesh>(), shared);
    character.addComponent<TextureAnimationChange>();
    w.runFrames(2);
    // The skin still has the very material it was given, so no copy was made for nothing. There is
    // no Animation on this object either, and the component has to cope with that.
    EXPECT_EQ(skin.sharedMaterial(), shared);
    EXPECT_EQ(skin.sharedMaterial()->mainTexture(), nullptr);
}

TEST(AutoDestruct, DestroysTheObjectAfterItsDelay) {
    TestWorld w;
    SceneObject& effect = w->createObject("Explosion");
    effect.addComponent<AutoDestruct>();
    // The handle turns false once the object is destroyed, so it can be tested where the plain
    // reference could no longer be used.
    Ref<SceneObject> handle = ref(effect);
    // Looking at 0.4 and 0.6 seconds puts the default delay between the two without relying on an
    // exact frame.
    w.runFor(0.4);
    EXPECT_TRUE(handle);
    w.runFor(0.2);
    EXPECT_FALSE(handle);
}

TEST(AutoDestruct, OnlyDeactivatesAndStartsAFullWaitOnEveryReuse) {
    TestWorld w;
    SceneObject& effect = w->createObject("Explosion");
    auto& timer = effect.addComponent<AutoDestruct>();
    timer.OnlyDeactivate = true;
    timer.timeBeforeDestruct = 1;
    w.runFor(1.1);
    EXPECT_FALSE(effect.activeSelf());
    // The object has to survive its switch-off, because the same one is activated again below.
    EXPECT_FALSE(effect.isDestroyed());

    effect.setActive(true);
    // A wait that carried over from the first use would have ended at once. This one lasts the
    // full second, between 0.9 and 1.1.
    w.runFor(0.9);
    EXPECT_TRUE(effect.activeSelf());
    w.runFor(0.2);
    EXPECT_FALSE(effect.activeSelf());

    // Switching the component off and on again restarts the wait.
    effect.setActive(true);
    w.runFor(0.6);
    timer.setEnabled(false);
    timer.setEnabled(true);
    // The object has now been active for 1.2 seconds but only 0.6 since the restart, so it must
    // still be there. The next 0.5 seconds bring it to 1.1 and end the wait.
    w.runFor(0.6);
    EXPECT_TRUE(effect.activeSelf());
    w.runFor(0.5);
    EXPECT_FALSE(effect.activeSelf());
}

TEST(CreateObjects, MakesOneBlackPixelAtStart) {
    TestWorld w;
    auto& maker = w->createObject("Objects").addComponent<CreateObjects>();
    EXPECT_EQ(maker.blackTexture, nullptr);
    w.runFrames(1);
    // Stops the test on null, because the lines below read through the pointer.
    ASSERT_NE(maker.blackTexture, nullptr);
    EXPECT_EQ(maker.blackTexture->width(), 1);
    EXPECT_EQ(maker.blackTexture->height(), 1);
    EXPECT_EQ(maker.blackTexture->getPixel(0, 0), Color::black());
}

TEST(csGold, SpinsAboutTheWorldVerticalInPlace) {
    TestWorld w;
    SceneObject& coin = w->createObject("csGold");
    coin.setPosition({1, 0.9f, 6});
    Quat tilted = Quat::euler(90, 0, 0);
    coin.setRotation(tilted);
    coin.addComponent<csGold>();
    w.runFrames(30);
    float radians = csGold::kSpinRate * kStep * 30;
    // The spin stands on the left of the product, so it turns about the world's vertical and not
    // about the coin's tilted axis. kSpinRate is in radians per second, while angleAxis takes
    // degrees.
    Quat expected = Quat::angleAxis(radians * kRad2Deg, Vec3::up()) * tilted;
    EXPECT_LT(angle(coin.rotation(), expected), 0.05f);
    EXPECT_EQ(coin.position(), (Vec3{1, 0.9f, 6}));
    // The coin's face normal stays level: the spin never tips it over.
    EXPECT_NEAR(coin.up().y, 0, 1e-4);
}

}  // namespace
}  // namespace vx::test
