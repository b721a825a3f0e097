/*
 * Runs the pool inside a small test world and follows instances through spawn, despawn and
 * destruction. Each prefab counts as its own template, and the pool is a component whose object
 * becomes the parent of what it spawns. The checks rest on object identity and on the pool's own
 * counts.
 */
#include <gtest/gtest.h>

#include "engine/pool/Pool.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

TEST(Pool, DespawnedInstanceIsReusedAndClonesCarryTheTemplateName) {
    TestWorld w;
    auto& pool = w->createObject("Pool").addComponent<Pool>();
    // Counts runs of the coin's build function, which tells a reused instance from a new one: it
    // stays at 1 after the second coin spawn and reaches 2 when no idle coin is left.
    int builds = 0;
    Prefab coin = makePrefab("GoldCoin", [&builds](SceneObject& root) {
        ++builds;
        root.world().createObject("spin", &root);
    });
    Prefab mine = makePrefab("LandMine", nullptr);

    SceneObject* a = pool.spawn(coin, {1, 2, 3});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "GoldCoin");
    EXPECT_EQ(a->parent(), &pool.object());
    EXPECT_NE(a->findChild("spin"), nullptr);
    EXPECT_EQ(a->position(), (Vec3{1, 2, 3}));

    pool.despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(pool.isSpawned(a));
    SceneObject* m = pool.spawn(mine);
    EXPECT_NE(m, a);  // another template never takes it
    SceneObject* b = pool.spawn(coin, {4, 5, 6}, Quat::euler(0, 90, 0));
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(b->position(), (Vec3{4, 5, 6}));
    EXPECT_EQ(builds, 1);
    SceneObject* c = pool.spawn(coin);
    EXPECT_NE(c, a);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(pool.instanceCount(coin), 2);
    EXPECT_EQ(pool.spawnedCount(), 3);
}

TEST(Pool, InstancesDestroyedByOthersAreForgotten) {
    TestWorld w;
    auto& pool = w->createObject("Pool").addComponent<Pool>();
    Prefab boom = makePrefab("Explosion", nullptr);
    // These instances vanish without a despawn, and the frame lets the destruction take effect.
    // Were dead entries kept, instanceCount would end at 6 instead of 1.
    for (int i = 0; i < 5; ++i) {
        w->destroy(pool.spawn(boom));
        w.runFrames(1);
    }
    SceneObject* fresh = pool.spawn(boom);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(pool.instanceCount(boom), 1);
    EXPECT_EQ(pool.spawnedCount(), 1);
}

TEST(Pool, DespawnOfAForeignObjectIsIgnored) {
    TestWorld w;
    auto& pool = w->createObject("Pool").addComponent<Pool>();
    auto& stranger = w->createObject("stranger");
    pool.despawn(&stranger);
    pool.despawn(nullptr);
    EXPECT_TRUE(stranger.activeSelf());
}

}  // namespace
}  // namespace vx::test
