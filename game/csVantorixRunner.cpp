// The runner: placed every frame from its cell and its progress through it, with a jump
// arc, a slide pose and a sideways offset; deaths are decided by fixed timing windows on
// obstacle cells and corners, and end in a ragdoll.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TreeWalk.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/Pool.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/CellHeading.h"
#include "game/csVantorix.h"

namespace vx {

using enCellDir = csVantorix::enCellDir;
using enCellType = csVantorix::enCellType;
using enCellTheme = csVantorix::enCellTheme;

namespace {
// The gain is slow: 100 seconds of running add 0.35 cells per second, until UpdatePlayer clamps
// the speed.
constexpr float kSpeedGrowth = 0.0035f;  // cells per second, per second of running
constexpr float kMinSpeed = 0.5f;
constexpr float kTurnPoint = 0.55f;      // a corner must be turned by this part of the cell
constexpr float kMaxTilt = 0.35f;
constexpr float kSlidePitch = -70;
constexpr float kAutopilotLastTakeOff = 0.3f;  // a jump from here still clears every hazard window

// Switches on the model's break-animation children and plays the break sound once, however
// many such children the model has (at the first of them, else at the model or the cell).
void startGapBreak(World& world, SceneObject* model, Vec3 cellPosition, const std::string& childName,
                   const AudioClipPtr& sound) {
    Vec3 soundAt = model ? model->position() : cellPosition;
    bool found = false;
    if (model)
        for (SceneObject* child : model->children()) {
            if (child->name() != childName) continue;
            child->setActive(true);
            if (!found) soundAt = child->position();
            found = true;
        }
    if (sound) playClipAtPoint(world, sound, soundAt);
}

}  // namespace

// Puts the runner on the first cell at start speed. Two counters hold the pose: m_playerJump above
// -1 means in the air and -1 or less on the ground, while m_playerSlide above 0 means sliding.
void csVantorix::setUpRunner() {
    m_playerRunSpeed = m_playerRunSpeedStart;
    if (Animation* anim = m_player ? m_player->getComponent<Animation>() : nullptr) {
        (*anim)[chooseAnimation("run")].speed = 2 * m_playerRunSpeed;
        (*anim)[chooseAnimation("jump")].speed = 1.5f;
    }
    m_playerCell = m_cells.empty() ? nullptr : m_cells.front();
    m_playerDirection = m_playerNextDirection = m_previousCellDirection = enCellDir::North;
    m_playerJump = -1;
    m_playerAttack = 0;
    m_playerSlide = 0;
    swipeMove.clear();
}

// Runs one frame in a fixed order: pose and input, progress through the cell, hazards, corner,
// then placement. A deadly check returns at once, because die has already despawned the model and
// no later step may move it.
void csVantorix::UpdatePlayer() {
    if (!m_player || !m_player_stat) return;
    const float dt = world().time().deltaTime();
    // Both poses are asked anew at each use, since the autopilot, the input and placeRunner can
    // change them within the frame.
    auto grounded = [this] { return m_playerJump <= -1; };
    auto sliding = [this] { return m_playerSlide > 0; };

    float g = gyro();
    if (test) runAutopilot(grounded(), sliding());
    if (undestructableTimeLeft >= 0) undestructableTimeLeft -= dt;
    // std::clamp needs maxVelocityPlayer to be no lower than kMinSpeed.
    m_playerRunSpeed = std::clamp(m_playerRunSpeed + dt * kSpeedGrowth, kMinSpeed, maxVelocityPlayer);

    Animation* anim = m_player->getComponent<Animation>();
    setDefaultClipSpeed();
    // m_playerJumpAnimation starts at 10 and loses half the run speed per second, so at speed 2
    // this override lasts about 10 seconds unless a slide zeroes it. It follows
    // setDefaultClipSpeed so that it wins if both set the same clip.
    if (anim && jumpAnimationSpeed > 0 && m_playerJumpAnimation > 0)
        (*anim)["jump"].speed = jumpAnimationSpeed * m_playerRunSpeed * 2;

    readInputAndAct(grounded(), sliding());

    if (m_playerAttack > 0) m_playerAttack -= dt * m_playerRunSpeed * 0.5f;
    if (m_playerJumpAnimation > 0) m_playerJumpAnimation -= dt * m_playerRunSpeed * 0.5f;
    if (anim && grounded() && !sliding() && m_playerAttack <= 0) anim->play(chooseAnimation("run"));

    // Progress through the current cell, from 0 at its entry to 1 at its exit; at speed 2 a cell
    // takes half a second.
    m_playerTimer += dt * m_playerRunSpeed;
    updateScoreWhileRunning(dt);

    if (m_playerTimer >= 1 && m_playerCell) {
        m_playerTimer = 0;
        m_distanceRun += 10;
        ++currentRun_.cells;
        // Saved before the cell changes: a corner is recognised by this heading differing from the
        // new cell's.
        m_previousCellDirection = m_playerCell->CellDirection;
        m_playerCell = m_playerCell->neighbour(m_playerCell->CellDirection);
    }
    // A missing link ahead leaves no cell, and the runner then goes back to the front of the
    // chain, heading north.
    if (!m_playerCell && !m_cells.empty()) {
        m_playerCell = m_cells.front();
        m_playerDirection = m_playerNextDirection = m_previousCellDirection = enCellDir::North;
    }
    if (!m_playerCell) return;
    // CreateNewCellsIfNeeded removes only cells marked here.
    m_playerCell->Visited = true;

    if (checkHazards()) return;

    const enCellDir heading = m_playerCell->CellDirection;
    // A sideways swipe lives on to applySideways only in a straight cell, while the wished
    // direction differs from the heading. In a corner it counts as a turn, not as a sidestep.
    if (m_previousCellDirection != heading || heading == m_playerNextDirection || undestructableTimeLeft > 0)
        swipeMove.clear();
    if (turnAtCorner()) return;

    placeRunner(dt, sliding());
    applySideways(g, dt, grounded(), sliding());
    // placeRunner sets an absolute position on the centre line, so the shift must come after it
    // and is applied afresh each frame without adding up.
    m_player->translate(m_player->right() * m_tilt, Space::World);
    // A swipe serves one frame only; otherwise the next frame would act on it again.
    swipeMove.clear();
}

// Plays in test mode by writing the state that input would write, ahead of readInputAndAct. The
// wished direction is the cell's own heading, so corners are met in time.
void csVantorix::runAutopilot(bool grounded, bool sliding) {
    if (!m_playerCell) return;
    const stCell& c = *m_playerCell;
    m_playerNextDirection = c.CellDirection;
    if (c.CellType == enCellType::DuckObstacle) {
        // A slide lasts 1 / 1.5, about 0.67 of a cell, so one begun at 0 still holds at 0.6, where
        // the duck window ends.
        if (!sliding && m_playerTimer < 0.25f) m_playerSlide = 1;
    } else if (c.CellType != enCellType::Run && grounded && !sliding && m_playerTimer >= 0.2f &&
               m_playerTimer < kAutopilotLastTakeOff) {
        // One take-off per cell: a second jump after landing near the cell's end would still be
        // in the air over the next cell, where a low barrier needs a slide on the ground.
        m_playerJump = 1;
    }
}

// Keys and recognised swipes share one path, and a runner in the air or sliding ignores both. Left
// and right only store a wish, which turnAtCorner carries out, and keep swipeMove for
// applySideways; slide and jump start here and use the swipe up. Returns whether something was
// acted on.
bool csVantorix::readInputAndAct(bool grounded, bool sliding) {
    if (!grounded || sliding) return false;
    const Input& in = world().input();
    if (in.getKeyDown(Key::LeftArrow) || swipeMove == "Left") {
        // Relative to the current facing, not to the earlier wish, so pressing left twice still
        // asks for a single left turn.
        m_playerNextDirection = headingOf(m_playerDirection).left;
    } else if (in.getKeyDown(Key::RightArrow) || swipeMove == "Right") {
        m_playerNextDirection = headingOf(m_playerDirection).right;
    } else if (in.getKeyDown(Key::DownArrow) || swipeMove == "Down") {
        m_playerSlide = 1;
        m_playerAttack = 0;
        m_playerJumpAnimation = 0;
        if (auto* anim = m_player->getComponent<Animation>()) anim->play(chooseAnimation("slide"));
        swipeMove.clear();
    } else if (in.getKeyDown(Key::UpArrow) || in.getKeyDown(Key::Space) || swipeMove == "Up") {
        playAtRunner(m_jumpAudio);
        m_playerJump = 1;
        m_playerAttack = 0;
        bool low = m_playerCell && m_playerCell->CellType == enCellType::JumpObstacle;
        playAnimation(chooseAnimation(low ? "lowjump" : "jump"), -1, true);
        m_playerJumpAnimation = 10;
        swipeMove.clear();
    } else {
        return false;
    }
    return true;
}

// Each hazard kills within a window of m_playerTimer unless the runner has the right pose or
// offset, or is protected. Returns true after a death, when the caller must stop. It needs
// m_playerCell to be set.
bool csVantorix::checkHazards() {
    const stCell& c = *m_playerCell;
    const float t = m_playerTimer;
    const bool grounded = m_playerJump <= -1;
    const bool sliding = m_playerSlide > 0;
    const bool protectedRunner = undestructableTimeLeft > 0;
    switch (c.CellType) {
        case enCellType::DuckObstacle:
            // Being in the air is no escape here: the runner must be sliding on the ground.
            if (t >= 0.5f && t <= 0.6f && !protectedRunner && !(sliding && grounded)) {
                // DoRagDoll spawns from the runner's position, so this lift makes the ragdoll of a
                // standing runner start 0.1 higher.
                if (!sliding && grounded) m_player->translate({0, 0.1f, 0}, Space::World);
                die(true, false, m_splatAudio, "head");
                return true;
            }
            return false;
        case enCellType::JumpObstacle:
            if (grounded && t >= 0.45f && t <= 0.55f && !protectedRunner) {
                die(true, false, m_splatAudio, "obstacle");
                return true;
            }
            return false;
        case enCellType::LedgeLeft:
        case enCellType::LedgeRight: {
            // Offsets to the right are positive. A centred runner, at 0, is on the missing side of
            // both kinds: LedgeLeft demands less than -0.04, LedgeRight more than 0.04.
            bool onMissingSide = c.CellType == enCellType::LedgeLeft ? m_tilt >= -0.04f : m_tilt <= 0.04f;
            if (onMissingSide && t >= 0.3f && t <= 0.6f && grounded && !protectedRunner) {
                die(false, false, c.CellTheme == enCellTheme::Stone ? m_splatAudio : m_fallAudio, "side");
                return true;
            }
            return false;
        }
        case enCellType::JumpGap:
            if (grounded && !protectedRunner && t > 0.3f && t < 0.7f) {
                Ref<SceneObject> model = c.CellModel;
                // A death at 0.35 of the cell gets the fall sound, one at 0.5 the splat.
                die(false, false, t < 0.4f ? m_fallAudio : m_splatAudio, "gap");
                if (gapItileBrokenAnimation)
                    startGapBreak(world(), model.get(), c.CellPosition, gapItileBrokenAnimation->name,
                                  gapItileBrokenAnimationStartAudio);
                return true;
            }
            return false;
        case enCellType::Run: return false;
    }
    return false;
}

// From the turn point on, the wished direction becomes the facing, which must then match the
// corner's heading or the run ends. Before it the runner keeps the old facing. Returns true after
// a death.
bool csVantorix::turnAtCorner() {
    const enCellDir heading = m_playerCell->CellDirection;
    if (m_playerTimer < kTurnPoint || m_previousCellDirection == heading) return false;
    // This runs on every frame up to the end of the corner, so a further sideways wish made after
    // the turn is also taken, and is deadly.
    if (m_playerDirection != m_playerNextDirection) {
        m_playerDirection = m_playerNextDirection;
        playAtRunner(m_turnAudio);
    }
    if (m_playerDirection == heading) return false;
    if (m_playerJump > -1)
        die(true, false, m_fallAudio, "direction");
    else
        die(false, false, m_splatAudio, "impact");
    return true;
}

void csVantorix::placeRunner(float dt, bool sliding) {
    float pitch = sliding && slideRotate ? kSlidePitch : 0.0f;
    const CellHeading& facing = headingOf(m_playerDirection);
    Quat rot = Quat::euler(pitch, facing.yaw, 0);
    // Progress is measured from half a spacing before the cell's centre: with a spacing of 10, a
    // timer of 0.25 gives 2.5 - 5, or 2.5 short of it. At the turn point of 0.55 the runner is
    // only 0.5 past the centre, so swapping the facing moves him little.
    Vec3 pos = m_playerCell->CellPosition + facing.step * (m_playerTimer * m_cellSpacing - 0.5f * m_cellSpacing);

    // A slideHeight of 0 means that sliding keeps the normal height.
    float height = sliding && slideHeight != 0 ? slideHeight : m_playerBaseHeight;
    if (m_playerJump > -1) {
        // The counter falls from 1 to -1, so a jump covers 2 / jumpDistance cells at any speed:
        // with 4, half a cell.
        m_playerJump -= dt * m_playerRunSpeed * jumpDistance;
        timeSaveJump += dt;
        // Asked of the current cell on each frame, so a jump that carries into another kind of
        // cell changes its height on the way.
        bool low = m_playerCell->CellType == enCellType::JumpObstacle;
        float h = low ? jumpLowHeight : jumpHeight;
        // std::cos takes radians, and -45 equals about -1.02 after whole turns. The arc therefore
        // starts near 0.53 of h, peaks after about 0.28 of a cell and is back at the base height
        // after about 0.72.
        height += h * std::cos(m_playerRunSpeed * 3.6f * timeSaveJump - 45);
        if (m_playerJump < -0.9999f) timeSaveJump = 0;
    } else {
        // The clock must stand at zero when a jump starts, or the arc would begin part of the way
        // through.
        timeSaveJump = 0;
    }
    if (sliding) m_playerSlide -= dt * m_playerRunSpeed * 1.5f;
    pos.y = height;
    m_player->setPosition(pos);
    m_player->setRotation(rot);
}

// Changes m_tilt, which persists between frames, by a swipe or else by the gyro value g.
void csVantorix::applySideways(float g, float dt, bool grounded, bool sliding) {
    if (swipeMove == "Left" || swipeMove == "Right") {
        float k = swipeMove == "Left" ? -1.5f : 1.5f;
        float d = swipeMove == "Left" ? swipeDistLeft : swipeDistRight;
        swipeMode = "leftright";
        // With sWidth at 1000, a swipe of 100 shifts the runner by 0.15.
        m_tilt = std::clamp(m_tilt + k * d / sWidth, -kMaxTilt, kMaxTilt);
        // Pulls the offset back towards the centre, by 4 percent at a dt of 0.02. The cap at 1
        // keeps a long frame from overshooting it.
        m_tilt = m_tilt + (0 - m_tilt) * std::min(2 * dt, 1.0f);
    } else if (g != 0 && swipeMode.empty() && grounded && !sliding) {
        // The gyro steers only between touches: checkSwipe fills swipeMode when a touch begins and
        // empties it when it ends.
        m_tilt = std::clamp(m_tilt + g, -kMaxTilt, kMaxTilt);
    }
}

// Turns the device's acceleration along x into this frame's change of m_tilt. Readings within 2 *
// dt of zero, 0.04 at a dt of 0.02, count as no tilt and reset the smoothed value.
float csVantorix::gyro() {
    if (optimizerNoGyro) return 0;
    const float dt = world().time().deltaTime();
    Vec3 a = world().input().acceleration();
    Vec3 from, to;
    if (a.x > 2 * dt || a.x < -2 * dt) {
        from = accel;
        to = a;
    } else {
        accel = {};
    }
    // Smooths the reading: at a dt of 0.02 it moves a tenth of the way to the new value.
    accel = lerp(from, to, std::min(5 * dt, 1.0f));
    Vec3 v{-accel.y, accel.x, 0};
    // Capping the length at 1 keeps the result within 8 * dt.
    if (dot(v, v) > 1) v = v.normalized();
    return v.y * 8 * dt;
}

// Draws one of the clips set for the type, or its fallback name if none are set; an unknown type
// gives an empty name. Each call draws again, so two calls for the same type may differ.
std::string csVantorix::chooseAnimation(const std::string& animationType) {
    struct Row {
        const char* type;
        const std::vector<std::string>* clips;
        const char* fallback;
    };
    const Row rows[] = {
        {"run", &runAnimation, "run"},
        {"slide", &slideAnimation, "slide_fake"},
        {"jump", &jumpAnimation, "jump"},
        {"lowjump", &lowJumpAnimation, "jump"},
        {"attack", &attackAnimation, "attack"},
        {"powerattack", &powerAttackAnimation, "powerattack"},
        {"death", &EnemiesAnimation, "death"},
    };
    for (const Row& r : rows) {
        if (animationType != r.type) continue;
        if (r.clips->empty()) return r.fallback;
        // Used as an index, the draw must leave out its upper bound.
        return (*r.clips)[static_cast<size_t>(world().random().range(0, static_cast<int>(r.clips->size())))];
    }
    return {};
}

// A speed of 0 or less leaves the clip's own speed alone. With queueRun, a run clip is queued
// behind this one at the current pace.
void csVantorix::playAnimation(const std::string& clip, float speed, bool queueRun) {
    Animation* anim = m_player ? m_player->getComponent<Animation>() : nullptr;
    if (!anim) return;
    anim->play(clip);
    if (speed > 0) (*anim)[clip].speed = speed;
    if (queueRun) anim->crossFadeQueued(chooseAnimation("run"), 0.2f).speed = 2 * m_playerRunSpeed;
}

void csVantorix::setDefaultClipSpeed() {
    Animation* anim = m_player ? m_player->getComponent<Animation>() : nullptr;
    if (anim && anim->clip) (*anim)[anim->clip->name].speed = 2 * m_playerRunSpeed;
}

void csVantorix::playAtRunner(const AudioClipPtr& clip) {
    if (m_player) playClipAtPoint(world(), clip, m_player->position());
}

// The reason is stored before recordFinishedRun is called, so that it is in place by then.
void csVantorix::die(bool upwardForce, bool IsLandMine, const AudioClipPtr& clip, const char* reason) {
    DoRagDoll(upwardForce, IsLandMine, clip);
    m_dieReason = reason;
    recordFinishedRun();
}

// Swaps the runner for a ragdoll in the same pose and pushes it. The pose is copied before the
// runner is despawned. Without a pool or with createRagdoll off, the run still ends and the sound
// still plays.
void csVantorix::DoRagDoll(bool upwardForce, bool IsLandMine, const AudioClipPtr& clip) {
    if (!m_player) return;
    const Vec3 p = m_player->position();
    float F = ragDollForwardForce;
    float U = upwardForce ? 25.0f : 0.0f;
    if (IsLandMine) {
        // A land mine throws backwards with a quarter of the force: 400 becomes -100.
        F = -0.25f * ragDollForwardForce;
        U = ragDollUpForceExplosion;
    }
    Pool* pl = pool();
    if (createRagdoll && pl) {
        SceneObject* ragdoll = pl->spawn(m_ragdollPrefab, p + Vec3{0, 0.25f, 0}, m_player->rotation());
        m_playerRagDoll = ref(ragdoll);
        if (ragdoll) {
            // The ragdoll takes the runner's pose: each of its parts from the runner's part of
            // the same name.
            walkTree(*ragdoll, [&](SceneObject& part) {
                // Every pair of parts is compared by name; where several runner parts share a
                // name, the last one walked sets the pose.
                walkTree(*m_player, [&](SceneObject& source) {
                    if (source.name() != part.name()) return;
                    part.setPosition(source.position());
                    part.setRotation(source.rotation());
                });
            });
            SceneObject* bip = findInTree(*ragdoll, bipName);
            Rigidbody* body = bip ? bip->getComponent<Rigidbody>() : nullptr;
            // The push follows the previous cell's heading, so in a corner the ragdoll flies on
            // the way the runner came.
            const CellHeading& came = headingOf(m_previousCellDirection);
            if (body && came.travelled) body->addForce(came.step * F + Vec3{0, U, 0});
        }
    }
    // From here on UpdatePlayer returns at once.
    m_player_stat = false;
    if (pl) pl->despawn(m_player.get());
    playClipAtPoint(world(), clip, p + Vec3{0, 0.25f, 0});
}

// Stops every body under root, which must not be null, and clears its motion. Bodies end up with
// gravity on and no constraints, so a caller wanting a constraint must set it afterwards.
void csVantorix::resetBodies(SceneObject* root) {
    bodiesScratch_.clear();
    root->getComponentsInChildren(bodiesScratch_, true);
    for (Rigidbody* b : bodiesScratch_) {
        b->setConstraints(RigidbodyConstraints::FreezeAll);
        b->setUseGravity(false);
        b->setKinematic(false);
        b->setVelocity({});
        b->setAngularVelocity({});
        b->sleep();
        b->setKinematic(true);
        b->setKinematic(false);
        b->setUseGravity(true);
        b->setConstraints(RigidbodyConstraints::None);
    }
}

// Finds nodes in the runner's tree by the holder prefab's name and switches only their direct
// children, not the nodes themselves.
void csVantorix::activateEffectChildren(const Prefab& holder, bool active) {
    if (!holder || !m_player) return;
    walkTree(*m_player, [&](SceneObject& n) {
        if (n.name() == holder->name)
            for (SceneObject* c : n.children()) c->setActive(active);
    });
}

}  // namespace vx
