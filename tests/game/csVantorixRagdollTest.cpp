// Deaths and knock-backs under real physics: the ragdoll takes the runner's pose and its push,
// a hit enemy flies off by the runner's heading, and a gap death starts the break animation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/csVantorixScene.h"

namespace vx::test {
namespace {

// The tests advance physics by one fixed step, so a force turns into a speed of force * kStep /
// mass that can be worked out by hand.
constexpr float kStep = PhysicsSystem::kFixedStep;
constexpr float kGravity = -9.81f;

// A runner whose bones are posed away from the ragdoll's rest pose.
Prefab posedRunner() {
    return makePrefab("Runner", [](SceneObject& root) {
        World& w = root.world();
        root.addComponent<Animation>();
        SceneObject& bip = w.createObject("Bip01", &root);
        // The offsets and turns are nested, so the world pose of Spine depends on that of Bip01. A
        // copy that mixed up local and world values would show.
        bip.localPosition = {0, 0.3f, 0};
        bip.localRotation = Quat::euler(0, 0, 20);
        SceneObject& spine = w.createObject("Spine", &bip);
        spine.localPosition = {0, 0.4f, 0.1f};
        spine.localRotation = Quat::euler(10, 0, 0);
        w.createObject("Ginger", &root);
    });
}

// The ragdoll's bones at their rest pose; "Hand" has no namesake in the runner.
Prefab restRagdoll() {
    return makePrefab("Ragdoll", [](SceneObject& root) {
        World& w = root.world();
        // Bip01 and Spine start without any offset or turn, so they can match the runner only if
        // its pose was really copied.
        SceneObject& bip = w.createObject("Bip01", &root);
        bip.addComponent<Rigidbody>();
        w.createObject("Spine", &bip);
        w.createObject("Hand", &bip).localPosition = {0.5f, 0, 0};
    });
}

void expectNear(Vec3 a, Vec3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

void expectSameRotation(Quat a, Quat b, const std::string& what) {
    // A quaternion and its negative are the same rotation, so the components are not compared. Two
    // axes that are not parallel fix a rotation completely.
    for (Vec3 axis : {Vec3::forward(), Vec3::up()}) expectNear(a * axis, b * axis, 1e-4f, what);
}

GameSceneOptions withPhysics(std::function<void(csVantorix&)> more = {}) {
    // The extra set-up is captured by value because the returned options outlive this call.
    // Physics is added first, so that set-up can already use it.
    return {.mines = false, .configure = [more](csVantorix& g) {
                g.world().addSystem(std::make_unique<PhysicsSystem>());
                if (more) more(g);
            }};
}

TEST(csVantorixRagdoll, TakesTheRunnersPoseByBoneName) {
    GameScene s(withPhysics([](csVantorix& g) {
        g.m_playerPrefab = posedRunner();
        g.m_ragdollPrefab = restRagdoll();
    }));
    s.startRun();
    s.w.runFrames(1);
    auto& g = *s.game;
    SceneObject& runner = *g.m_player;
    // The quarter turn makes world and local rotations differ, so copying the wrong one fails.
    runner.setRotation(Quat::euler(0, 90, 0));
    const Vec3 at = runner.position();
    // The pose is read before DoRagDoll, which sends the runner back to the pool.
    const Vec3 bipPos = runner.findChild("Bip01")->position(), spinePos = runner.findChild("Bip01/Spine")->position();
    const Quat bipRot = runner.findChild("Bip01")->rotation(), spineRot = runner.findChild("Bip01/Spine")->rotation();

    g.DoRagDoll(false, false, nullptr);

    ASSERT_TRUE(g.m_playerRagDoll);
    SceneObject& ragdoll = *g.m_playerRagDoll;
    expectNear(ragdoll.position(), at + Vec3{0, 0.25f, 0}, 1e-4f, "ragdoll above the runner");
    expectSameRotation(ragdoll.rotation(), Quat::euler(0, 90, 0), "ragdoll turned like the runner");
    // The root is raised by 0.25 but the bones are not: Bip01 stays 0.3 above the runner's origin
    // and so only 0.05 above the ragdoll's. Bones therefore take world positions, not local ones.
    expectNear(ragdoll.findChild("Bip01")->position(), bipPos, 1e-4f, "Bip01");
    expectSameRotation(ragdoll.findChild("Bip01")->rotation(), bipRot, "Bip01");
    expectNear(ragdoll.findChild("Bip01/Spine")->position(), spinePos, 1e-4f, "Spine");
    expectSameRotation(ragdoll.findChild("Bip01/Spine")->rotation(), spineRot, "Spine");
    expectNear(ragdoll.findChild("Bip01/Hand")->localPosition, {0.5f, 0, 0}, 1e-5f, "Hand keeps its rest pose");
    // The reference to the runner's stationary part is dropped along with the runner.
    EXPECT_FALSE(g.m_player_stat);
    EXPECT_FALSE(runner.activeSelf()) << "the runner goes back to the pool";
}

TEST(csVantorixRagdoll, PushByTheHeadingOfThePreviousCell) {
    struct Row {
        const char* name;
        bool upward, landMine;
        Dir previous;
        Vec3 force;  // with the default forward 3150 and explosion 3950
    };
    // North pushes along +z, east along +x and west along -x. The upward flag adds 25 to a plain
    // push. A mine throws the body up by 3950 whatever the flag says, and back by a quarter of the
    // forward force: 3150 / 4 = 787.5. South gets no force at all, not even the upward part.
    const Row rows[] = {
        {"north, up", true, false, Dir::North, {0, 25, 3150}},
        {"north, flat", false, false, Dir::North, {0, 0, 3150}},
        {"east", true, false, Dir::East, {3150, 25, 0}},
        {"west", false, false, Dir::West, {-3150, 0, 0}},
        {"south: no push", true, false, Dir::South, {0, 0, 0}},
        {"mine, north: backwards and high", false, true, Dir::North, {0, 3950, -787.5f}},
        {"mine, west", true, true, Dir::West, {787.5f, 3950, 0}},
    };
    for (const Row& r : rows) {
        GameScene s(withPhysics());
        s.startRun();
        s.w.runFrames(1);
        auto& g = *s.game;
        // The directions are set after the frame has run, so the game cannot overwrite them before
        // the call.
        g.m_previousCellDirection = r.previous;
        g.m_playerDirection = Dir::North;  // the push follows the previous cell, not the facing
        g.DoRagDoll(r.upward, r.landMine, nullptr);
        ASSERT_TRUE(g.m_playerRagDoll) << r.name;
        Rigidbody* body = g.m_playerRagDoll->findChild("Bip01")->getComponent<Rigidbody>();
        ASSERT_TRUE(body && body->isSimulated()) << r.name;
        // Physics is stepped directly instead of running a frame, since a frame need not contain
        // exactly one fixed step.
        s.world().system<PhysicsSystem>()->step();
        // One fixed step of the force on a body of mass 1, plus gravity.
        Vec3 expected = r.force * kStep + Vec3{0, kGravity * kStep, 0};
        expectNear(body->velocity(), expected, 1e-2f, r.name);
    }
}

TEST(csVantorixEnemies, HitEnemyFliesOffByTheRunnersHeading) {
    struct Row {
        const char* name;
        Dir heading;
        bool sliding;
        Vec3 push;        // the fixed parts of the force; the free axis gets a draw in [-400, 400]
        int freeAxis;     // 0 = x, 2 = z, -1 = none
        Vec3 spinAxis;    // direction of the torque in the enemy's own axes (zero = none)
    };
    // Here the facing decides, not the previous cell as for the ragdoll. A slide leaves the push
    // alone and adds a torque: mostly about the vertical when heading north, mostly about the
    // enemy's x axis when heading east or west.
    const Row rows[] = {
        {"north", Dir::North, false, {0, 1000, 3150}, 0, {}},
        {"east", Dir::East, false, {3150, 1000, 0}, 2, {}},
        {"west", Dir::West, false, {-3150, 1000, 0}, 2, {}},
        {"south: no push", Dir::South, false, {}, -1, {}},
        {"north sliding", Dir::North, true, {0, 1000, 3150}, 0, {35, 1000, 0}},
        {"east sliding", Dir::East, true, {3150, 1000, 0}, 2, {1000, 45, 0}},
        {"west sliding", Dir::West, true, {-3150, 1000, 0}, 2, {-1000, 25, 0}},
    };
    for (const Row& r : rows) {
        GameScene s(withPhysics());
        s.startRun();
        s.w.runFrames(1);
        auto& g = *s.game;
        g.m_playerDirection = r.heading;
        if (r.sliding) g.m_playerSlide = 1;
        // Turned half round about the vertical, so the torque's own axes differ from the world's.
        SceneObject* enemy = s.place(g.Enemies.front(), g.m_player->position());
        // With the half turn a torque of {1000, 45, 0} in the enemy's axes points along {-1000,
        // 45, 0} in the world.
        enemy->setRotation(Quat::euler(0, 180, 0));
        g.m_cells.front()->m_enemies.push_back(ref(enemy));
        Rigidbody* body = enemy->getComponent<Rigidbody>();
        // The hit has to lift this constraint, or the torque could not turn the body.
        body->setConstraints(RigidbodyConstraints::FreezeRotation);

        // Called directly so that the hit is applied once, with no physics step before the one
        // below.
        g.UpdateEnemies();
        ASSERT_EQ(body->constraints(), RigidbodyConstraints::None) << r.name;
        s.world().system<PhysicsSystem>()->step();

        // Gravity acts in the same step and is taken out, which leaves the speed from the push
        // alone.
        Vec3 v = body->velocity() - Vec3{0, kGravity * kStep, 0};
        Vec3 fixed = r.push * kStep;
        if (r.freeAxis == 0) {
            EXPECT_LE(std::abs(v.x), 400 * kStep + 1e-3f) << r.name;
            // The random part has been checked against its range and is now replaced by the
            // expected value, so the comparison below covers just the two fixed axes.
            v.x = fixed.x;
        } else if (r.freeAxis == 2) {
            EXPECT_LE(std::abs(v.z), 400 * kStep + 1e-3f) << r.name;
            v.z = fixed.z;
        }
        expectNear(v, fixed, 1e-2f, r.name);

        Vec3 w = body->angularVelocity();
        // Without a slide there must be no spin. The row ends here because a zero vector has no
        // direction to compare.
        if (r.spinAxis == Vec3{}) {
            expectNear(w, {}, 1e-4f, r.name);
            continue;
        }
        // Makes sure there is a spin to normalise. Only its direction is compared, because its
        // size depends on the body's inertia.
        ASSERT_GT(w.length(), 0.1f) << r.name;
        expectNear(w.normalized(), enemy->rotation() * r.spinAxis.normalized(), 1e-2f, r.name);
    }
}

// A gap model with two break-animation children, one namesake deeper down and another child.
Prefab gapModel() {
    return makePrefab("GapModel", [](SceneObject& root) {
        World& w = root.world();
        // The two matching children come first, since the test reads them as child 0 and child 1.
        // All start inactive, so an active one was switched on by the game.
        w.createObject("BreakAnim", &root).setActive(false);
        w.createObject("BreakAnim", &root).setActive(false);
        w.createObject("Dust", &root).setActive(false);
        SceneObject& holder = w.createObject("Holder", &root);
        w.createObject("BreakAnim", &holder).setActive(false);
    });
}

TEST(csVantorixGap, DeathOnAGapStartsTheBreakAnimationOnce) {
    struct Row {
        bool jump;
        bool breakChildren;
    };
    // The rows are a death with break children, a jump over the same gap, and a death on a model
    // without them.
    for (const Row& r : {Row{false, true}, Row{true, true}, Row{false, false}}) {
        const bool jump = r.jump;
        // Five seconds of sound outlast the run of at most two seconds, so the voice is still
        // active when it is counted.
        auto clip = std::make_shared<AudioClip>(AudioClip{"crack", std::vector<float>(22050 * 5, 0.1f), 1, 22050});
        AudioSystem* audio = nullptr;
        GameScene s({.mines = false, .configure = [&](csVantorix& g) {
            // The system is added while the scene is being configured, and the pointer is kept for
            // counting voices after the run.
            audio = &g.world().addSystem(std::make_unique<AudioSystem>());
            // The children are found by this prefab's name.
            g.gapItileBrokenAnimation = makePrefab("BreakAnim", [](SceneObject&) {});
            g.gapItileBrokenAnimationStartAudio = clip;
        }});
        s.startRun();
        auto& g = *s.game;
        auto& cell = *g.m_cells.front();
        cell.CellType = Type::JumpGap;
        // The model is both placed in the world and set as the cell's model, because the game
        // reaches the break children through the cell.
        SceneObject* model = s.place(r.breakChildren ? gapModel() : g.m_ITileBroken, cell.CellPosition);
        cell.CellModel = ref(model);
        g.m_playerTimer = 0.25f;
        if (jump) g.m_playerJump = 1;
        s.w.runUntil([&] { return !s.alive() || g.m_playerCell != g.m_cells.front(); }, 2);
        ASSERT_EQ(s.alive(), jump);
        // One voice, although two children are started, and also one when there are none: the
        // sound belongs to the death, not to the children.
        EXPECT_EQ(audio->activeVoiceCount(), jump ? 0 : 1) << "the break sound plays once";
        if (!r.breakChildren) continue;
        EXPECT_EQ(model->child(0)->activeSelf(), !jump);
        EXPECT_EQ(model->child(1)->activeSelf(), !jump);
        EXPECT_FALSE(model->findChild("Dust")->activeSelf());
        EXPECT_FALSE(model->findChild("Holder/BreakAnim")->activeSelf()) << "only direct children";
    }
}

}  // namespace
}  // namespace vx::test
