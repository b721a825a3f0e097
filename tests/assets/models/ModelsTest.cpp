/*
 * Checks that the model prefabs have the shape, the child names and the behaviour that gameplay
 * relies on. Each test gets a fresh world and a fresh model set made from flat pictures,
 * instantiates prefabs from it and inspects the resulting objects. Track tiles are judged from
 * their box colliders and mesh colours alone, without advancing a frame. The crumbling, animation,
 * ragdoll and explosion tests let simulated time pass and then look at the state the objects have
 * reached.
 */
#include <gtest/gtest.h>

#include "engine/pool/Pool.h"
#include "engine/render/ParticleSystem.h"

#include <memory>
#include <string>
#include <vector>

#include "assets/models/BreakAnimation.h"
#include "assets/models/GameModels.h"
#include "assets/models/Palette.h"
#include "assets/models/TrackModels.h"
#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/MobileSkySystem.h"
#include "game/TextureAnimationChange.h"
#include "game/csGold.h"
#include "game/vorlaneWaterMovement.h"
#include "tests/support/TestWorld.h"

namespace vx::models {
namespace {

TexturePtr pixel() {
    auto t = std::make_shared<Texture>(2, 2);
    t->fill({0.5f, 0.6f, 0.7f, 1});
    return t;
}

// Every picture slot is filled, because the models are made from the whole set. The chained
// assignments make one texture serve several slots, so painting on one of them would change the
// others too.
EnvironmentPictures plainPictures() {
    EnvironmentPictures p;
    SkyPictures& s = p.sky;
    s.morning = s.afternoon = s.evening = s.night = pixel();
    s.ambientGradient = s.fogGradient = s.cloudsTintGradient = s.sunGradient = s.sun = s.moon = pixel();
    s.clouds = {pixel()};
    p.water = pixel();
    return p;
}

// The world is declared before the models, so it is constructed first and destroyed last. `make`
// instantiates inside a build block and returns a reference to an object that lives in the world,
// so it is valid only as long as that object is.
struct Models : ::testing::Test {
    test::TestWorld w;
    GameModels m = makeGameModels(plainPictures());
    SceneObject& make(const Prefab& p) {
        SceneObject* o = nullptr;
        w->build([&] { o = &w->instantiate(p); });
        return *o;
    }
};

// The walking surface of every collider of a tile, as the union of their x and z ranges.
struct Footprint {
    // The ranges start inside out, so the first collider replaces every bound. A tile without
    // colliders keeps these values and fails the comparisons with the expected edges.
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f, top = -1e9f;
};
// Works from collider centres and sizes in the tile's own space, ignoring where the tile stands. A
// collider centred at x = 1 with width 2 covers 0 to 2. The result is one enclosing box, so a hole
// in the middle does not show here; `groundAt` is the check for that.
Footprint footprint(const SceneObject& tile) {
    std::vector<BoxCollider*> colliders;
    tile.getComponents(colliders);
    Footprint f;
    for (const BoxCollider* c : colliders) {
        f.x0 = std::min(f.x0, c->center.x - c->size.x / 2);
        f.x1 = std::max(f.x1, c->center.x + c->size.x / 2);
        f.z0 = std::min(f.z0, c->center.z - c->size.z / 2);
        f.z1 = std::max(f.z1, c->center.z + c->size.z / 2);
        f.top = std::max(f.top, c->center.y + c->size.y / 2);
    }
    return f;
}

// Looks only at x and z, with the edges counted as ground. Height plays no part, so a collider at
// any level makes the spot count as covered.
bool groundAt(const SceneObject& tile, float x, float z) {
    std::vector<BoxCollider*> colliders;
    tile.getComponents(colliders);
    for (const BoxCollider* c : colliders)
        if (std::abs(x - c->center.x) <= c->size.x / 2 && std::abs(z - c->center.z) <= c->size.z / 2) return true;
    return false;
}

TEST_F(Models, TilesSpanOneCellWithTheirSurfaceAtTheRunnersHeight) {
    // Each row names its prefab by a pointer to member, so the table can be written without
    // touching the fixture's models; `m.*r.tile` picks the prefab out when the row is used.
    struct Row {
        Prefab GameModels::*tile;
        float x0, x1, z0, z1;
    };
    // A straight tile is a full cell long in z and one track wide in x. The corner reaches a full
    // half cell only towards its two arms, -x and +z, and stops at half the track width on the
    // other two sides.
    const float h = kCellLength / 2, half = kTrackWidth / 2;
    const Row rows[] = {
        {&GameModels::ITile, -half, half, -h, h},
        {&GameModels::bridgeITile, -half, half, -h, h},
        {&GameModels::ITileObstacleJump, -half, half, -h, h},
        {&GameModels::bridgeITileObstacleDuck, -half, half, -h, h},
        {&GameModels::LTile, -h, half, -half, h},  // west and north arms
        {&GameModels::bridgeLTile, -h, half, -half, h},
        {&GameModels::ITileBroken, -half, half, -h, h},
        {&GameModels::bridge2StoneITile, -half, half, -h, h},
    };
    for (const Row& r : rows) {
        SceneObject& tile = make(m.*r.tile);
        SCOPED_TRACE(tile.name());
        Footprint f = footprint(tile);
        EXPECT_NEAR(f.x0, r.x0, 1e-3);
        EXPECT_NEAR(f.x1, r.x1, 1e-3);
        EXPECT_NEAR(f.z0, r.z0, 1e-3);
        EXPECT_NEAR(f.z1, r.z1, 1e-3);
        // Ground height -0.1 plus the surface gives the runner's base height 0.7.
        EXPECT_NEAR(-0.1f + f.top, 0.7f, 1e-3);
        ASSERT_NE(tile.getComponent<MeshFilter>(), nullptr);
        EXPECT_GT(tile.getComponent<MeshFilter>()->mesh->triangleCount(), 0);
    }
}

TEST_F(Models, CornerJoinsWestToNorthAndGapsAndLedgesLeaveTheRightHoles) {
    // The points at 2.5 lie out along the four arms a crossing would have. West is -x and north is
    // +z, so only those two may have ground, while the east and south points must be open.
    SceneObject& corner = make(m.LTile);
    EXPECT_TRUE(groundAt(corner, -2.5f, 0));
    EXPECT_TRUE(groundAt(corner, 0, 2.5f));
    EXPECT_FALSE(groundAt(corner, 2.5f, 0));
    EXPECT_FALSE(groundAt(corner, 0, -2.5f));

    // The gap lies where the runner is between 0.3 and 0.7 of the cell.
    for (const Prefab& gap : {m.ITileBroken, m.bridgeITileBroken, m.bridge2StoneITile}) {
        SceneObject& tile = make(gap);
        EXPECT_FALSE(groundAt(tile, 0, -1.1f)) << tile.name();
        EXPECT_FALSE(groundAt(tile, 0, 1.1f)) << tile.name();
        // Solid ground before the gap shows that the two misses above come from a hole and not
        // from a tile without colliders.
        EXPECT_TRUE(groundAt(tile, 0, -2)) << tile.name();
    }
    // A ledge keeps its left (west) half between 0.3 and 0.6 of the cell.
    for (const Prefab& ledge : {m.ITileBrokenHalf, m.bridgeITileBrokenHalf}) {
        SceneObject& tile = make(ledge);
        for (float z : {-1.2f, 0.0f, 0.6f}) {
            // The same z is probed on both sides of the centre line: x = -0.3 must hold the runner
            // and x = 0.3 must not.
            EXPECT_TRUE(groundAt(tile, -0.3f, z)) << tile.name() << " " << z;
            EXPECT_FALSE(groundAt(tile, 0.3f, z)) << tile.name() << " " << z;
        }
    }
}

// Warning colour on the walking surface within reach of a gap's rim, from the tile's mesh.
bool warnsAt(const SceneObject& tile, float rimZ) {
    // Colours and vertices are parallel arrays, so one index serves both. The colour must match
    // exactly, and the vertex must lie strictly above the surface height, so yellow on or below
    // that level does not count.
    const Mesh& mesh = *tile.getComponent<MeshFilter>()->mesh;
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
        const Vec3 v = mesh.vertices()[i];
        if (mesh.colors()[i] == palette::kSignYellow && std::abs(v.z - rimZ) < 0.5f && v.y > kSurfaceY) return true;
    }
    return false;
}

TEST_F(Models, GapsCarryWarningStripesAtBothRimsThatPlainGroundLacks) {
    for (const Prefab& gap : {m.ITileBroken, m.bridgeITileBroken, m.bridge2StoneITile}) {
        SceneObject& tile = make(gap);
        EXPECT_TRUE(warnsAt(tile, -kGapHalf)) << tile.name();
        EXPECT_TRUE(warnsAt(tile, kGapHalf)) << tile.name();
    }
    // Plain tiles have no rim, so they are searched at the place where a gap tile would have its
    // near one. This shows that the search does not simply find yellow on any tile.
    for (const Prefab& plain : {m.ITile, m.bridgeITile}) EXPECT_FALSE(warnsAt(make(plain), -kGapHalf));
}

TEST_F(Models, GapTilesCrumbleOnDemandAndComeBackWholeFromThePool) {
    SceneObject& tile = make(m.ITileBroken);
    SceneObject* crumble = tile.findChild(m.breakAnimation->name);
    ASSERT_NE(crumble, nullptr);
    EXPECT_FALSE(crumble->activeSelf());
    ASSERT_GT(crumble->childCount(), 0);
    // The rest position is taken before the first activation, while the piece has not yet moved,
    // and serves as the reference for both the fall and the return.
    Vec3 rest = crumble->child(0)->localPosition;

    crumble->setActive(true);
    w.runFor(0.5);
    EXPECT_LT(crumble->child(0)->localPosition.y, rest.y - 0.5f);

    // The message plays the part of the pool handing the tile out again. It must hide the
    // crumbling child and rewind its pieces: the position is compared right after reactivation
    // with no frame in between, so a reset that came a frame late would fail.
    tile.sendMessage("OnSpawned");
    EXPECT_FALSE(crumble->activeSelf());
    crumble->setActive(true);
    EXPECT_EQ(crumble->child(0)->localPosition, rest);
}

TEST_F(Models, RunnerHasTheCameraChildrenEffectHoldersAndEveryClipTheGameAsksFor) {
    SceneObject& runner = make(m.runner);
    ASSERT_NE(runner.findChild("Cube"), nullptr);
    ASSERT_NE(runner.findChild("character/Bip01/Pelvis/Spine/Head"), nullptr);
    for (const Prefab& holder : {m.moreSpeedEffect, m.undestructableEffect}) {
        SceneObject* h = runner.findChild(holder->name);
        ASSERT_NE(h, nullptr) << holder->name;
        ASSERT_GT(h->childCount(), 0);
        // The effects themselves must start switched off, or a newly made runner would show them
        // without having picked up a bonus.
        for (SceneObject* effect : h->children()) EXPECT_FALSE(effect->activeSelf()) << effect->name();
    }
    EXPECT_NE(runner.findChild(std::string(m.undestructableEffect->name) + "/" + m.undestructableSparkles->name), nullptr);

    auto* player = runner.getComponent<Animation>();
    ASSERT_NE(player, nullptr);
    for (const char* clip : {"run", "jump", "lowjump", "slide", "slide_fake", "attack", "powerattack"})
        EXPECT_NE(player->getClip(clip), nullptr) << clip;

    // The clips reach the rig one level down, under "character".
    SceneObject* thigh = runner.findChild("character/Bip01/Pelvis/L Thigh");
    // No clip is started here, so the thigh turns only if the runner begins an animation by itself
    // and that animation finds the bone by its path.
    Quat before = thigh->localRotation;
    w.runFor(0.15);
    EXPECT_GT(angle(thigh->localRotation, before), 1.0f);
}

TEST_F(Models, RagdollBonesHaveBodiesAndComeToRestOnTheTrack) {
    w->addSystem(std::make_unique<PhysicsSystem>());
    SceneObject& floor = w->createObject("floor");
    // A centre at -0.25 and a height of 0.5 put the top of the floor at y = 0. The ragdoll is
    // placed half a unit above it and has room to fall.
    floor.addComponent<BoxCollider>(Vec3{0, -0.25f, 0}, Vec3{10, 0.5f, 10});
    SceneObject& ragdoll = make(m.ragdoll);
    ragdoll.setPosition({0, 0.5f, 0});
    SceneObject* hips = ragdoll.findChild("Bip01");
    ASSERT_NE(hips, nullptr);
    EXPECT_NE(hips->getComponent<Rigidbody>(), nullptr);
    EXPECT_NE(hips->getComponent<BoxCollider>(), nullptr);
    std::vector<Rigidbody*> bodies;
    ragdoll.getComponentsInChildren(bodies);
    EXPECT_EQ(bodies.size(), 12u);

    w.runFor(3);
    // The limits are loose because the resting pose is not fixed: a body below -0.3 has sunk
    // through the floor, and one above 2 has been thrown upwards.
    for (Rigidbody* b : bodies) {
        EXPECT_GT(b->object().position().y, -0.3f) << b->object().name();
        EXPECT_LT(b->object().position().y, 2.0f) << b->object().name();
    }
}

TEST_F(Models, EnemiesStandUntilHitAndCarryTheirDeathClipAndSkins) {
    ASSERT_EQ(m.enemies.size(), 2u);
    for (const Prefab& e : m.enemies) {
        SceneObject& enemy = make(e);
        SCOPED_TRACE(enemy.name());
        Rigidbody* body = enemy.getComponentInChildren<Rigidbody>();
        ASSERT_NE(body, nullptr);
        // The search includes children, so this comparison pins the body to the enemy's root
        // object.
        EXPECT_EQ(&body->object(), &enemy);
        EXPECT_NE(body->constraints(), RigidbodyConstraints::None);
        ASSERT_NE(enemy.getComponent<Animation>(), nullptr);
        EXPECT_NE(enemy.getComponent<Animation>()->getClip("death"), nullptr);
        EXPECT_NE(enemy.getComponentInChildren<SkinnedMeshRenderer>(), nullptr);
        ASSERT_NE(enemy.getComponent<TextureAnimationChange>(), nullptr);
        EXPECT_FALSE(enemy.getComponent<TextureAnimationChange>()->Textures.empty());
    }
}

TEST_F(Models, CoinsAndBonusesSpinOnAChildNamedForTheOptimiser) {
    std::vector<std::string> names;
    // The order matters: the four coins fill indices 0 to 3, and the name comparison below starts
    // at 4 to cover just the three bonuses. A bonus placed among the coins would escape it.
    for (const Prefab& p : {m.goldCoin, m.goldCoin1, m.goldCoin2, m.goldCoin3, m.bonusMoreSpeed, m.bonusSlowSpeedDown,
                            m.bonusUndestructable}) {
        SceneObject& o = make(p);
        SceneObject* spinner = o.findChild("csGold");
        ASSERT_NE(spinner, nullptr) << o.name();
        EXPECT_NE(spinner->getComponent<csGold>(), nullptr) << o.name();
        names.push_back(o.name());
    }
    // The game tells bonus kinds apart by whether one name contains another.
    for (size_t i = 4; i < names.size(); ++i)
        for (size_t j = 4; j < names.size(); ++j)
            if (i != j) {
                // Both orders of each pair are tried, since containment works one way only: "ab"
                // contains "a", but "a" does not contain "ab".
                EXPECT_EQ(names[i].find(names[j]), std::string::npos) << names[i] << " / " << names[j];
            }
}

TEST_F(Models, ExplosionGoesBackToThePoolAndBurstsAgainWhenReused) {
    Pool& pool = w->createObject("Pool").addComponent<Pool>();
    SceneObject* boom = pool.spawn(m.explosion);
    ASSERT_NE(boom, nullptr);
    std::vector<ParticleSystem*> bursts;
    boom->getComponentsInChildren(bursts);
    ASSERT_FALSE(bursts.empty());
    // The burst must still be showing after 1 second and be back in the pool by 2.2 seconds, so
    // its lifetime has to end between the two.
    w.runFor(1);
    EXPECT_TRUE(boom->activeInHierarchy());
    w.runFor(1.2);
    EXPECT_FALSE(pool.isSpawned(boom));
    EXPECT_FALSE(boom->activeSelf());
    EXPECT_EQ(pool.spawn(m.explosion), boom);  // reused, not built again
    // The particles are counted only after the second spawn has had two frames, which shows that a
    // reused object emits again.
    w.runFrames(2);
    EXPECT_GT(bursts.front()->particles().size(), 0u);
}

TEST_F(Models, SkySphereAndWaterCarryTheirComponents) {
    SceneObject& sky = make(m.skySphere);
    auto* cycle = sky.getComponent<MobileSkySystem>();
    ASSERT_NE(cycle, nullptr);
    EXPECT_TRUE(cycle->clearSkyMesh && cycle->cloudsMesh && cycle->sunDirectLight && cycle->moonBillboard);
    EXPECT_NE(cycle->morningSky, nullptr);
    w.runFrames(1);
    EXPECT_FLOAT_EQ(sky.localScale.x, 1000);

    SceneObject& water = make(m.waterPlane);
    EXPECT_NE(water.getComponent<vorlaneWaterMovement>(), nullptr);
}

}  // namespace
}  // namespace vx::models
