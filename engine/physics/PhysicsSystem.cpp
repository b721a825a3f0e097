/*
 * Mirrors Rigidbody, BoxCollider and CharacterJoint components into a Bullet world and steps it.
 * Records in world_ own the Bullet objects; a component's record_ lasts as long as its record,
 * while body_ and static_ are set only while it is in the simulation. Each step matches the joints
 * to their bodies, pushes scene poses in, applies pending forces, lets Bullet advance and writes
 * the poses back. A body whose shape or mass changes is taken out and added anew, its velocity and
 * sleep state carried over on the component.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BodyColliders.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace vx {
namespace {

// Floor for the mass of a dynamic body: Bullet takes a mass of zero as static, so a Rigidbody with
// mass 0 would otherwise stop moving.
constexpr float kMinimumMass = 1e-4f;

ObjectPose poseOf(const SceneObject& object) { return {object.position(), object.rotation()}; }

btTransform transformOf(const ObjectPose& pose) { return btTransform(toBt(pose.rotation), toBt(pose.position)); }

// Number of ancestors: 0 for a root, 1 for its child. writeBack() orders bodies by it.
int depthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// A mirrored object has a negative scale, but a box needs positive extents: (-2, 1, 1) becomes (2,
// 1, 1).
Vec3 absScale(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// One multiplier per axis: 0 cancels motion along a frozen axis, 1 leaves it alone.
btVector3 linearFactor(RigidbodyConstraints c) {
    return {hasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            hasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            hasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 angularFactor(RigidbodyConstraints c) {
    return {hasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            hasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            hasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Drag as a per-second rate (v' = -drag v) turned into Bullet's damping fraction.
float damping(float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f); }

btTransform childTransform(const BodyBox& box) { return transformOf({box.center, box.rotation}); }

// The order of the bodies counts, since each pivot is in the space of its own body. A null a or b
// never matches.
bool joins(const btPoint2PointConstraint& c, const btRigidBody* a, const btRigidBody* b) {
    return &c.getRigidBodyA() == a && &c.getRigidBodyB() == b;
}

bool touches(const btPoint2PointConstraint& c, const btRigidBody* body) {
    return &c.getRigidBodyA() == body || &c.getRigidBodyB() == body;
}

// Keeps the boxes whose sizes are unchanged (only moving them in the compound) and makes
// new ones only when the colliders' count or sizes changed.
void fitBoxes(PhysicsBody& pb, const std::vector<BodyBox>& boxes) {
    btCompoundShape& shape = *pb.shape;
    const auto sameSize = [](const BodyBox& b, const KeptBox& k) { return b.size * 0.5f == k.halfExtents; };
    // Also false when the counts differ. Half extents are computed the same way each time, so an
    // unchanged size compares equal exactly.
    const bool sameSizes = std::ranges::equal(boxes, pb.boxes, sameSize);
    if (sameSizes) {
        // The false puts off the bounds update, which is done once for all children at the end.
        for (size_t i = 0; i < boxes.size(); ++i) shape.updateChildTransform(static_cast<int>(i), childTransform(boxes[i]), false);
    } else {
        while (shape.getNumChildShapes() > 0) shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
        // Freed only after the children are out, because the compound holds plain pointers to
        // these shapes.
        pb.boxes.clear();
        for (const BodyBox& b : boxes) {
            const Vec3 half = b.size * 0.5f;
            pb.boxes.push_back({makeBox(half), half});
            shape.addChildShape(childTransform(b), pb.boxes.back().shape.get());
        }
    }
    // Adding children only ever grows the bounds; removing or moving them must shrink them.
    shape.recalculateLocalAabb();
}

// The velocities are cleared as well, so that a body woken later starts from rest.
void forceSleep(btRigidBody& body) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet wakes a body whose rest timer is zero; a running timer keeps it asleep.
    body.setDeactivationTime(1.0f);
    // Forced, because the plain setter leaves some activation states, such as
    // DISABLE_DEACTIVATION, unchanged.
    body.forceActivationState(ISLAND_SLEEPING);
}

}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) { world_->world.setGravity(toBt(gravity_)); }

// Constraints come out before the bodies they refer to. Components can outlive the system, so
// their pointers to it and its records are cleared; their destructors and onDisable() then do
// nothing.
PhysicsSystem::~PhysicsSystem() {
    for (auto& j : world_->joints) {
        takeOutConstraint(*j);
        j->component->system_ = nullptr;
    }
    for (auto& b : world_->bodies) {
        if (b->inWorld) world_->world.removeRigidBody(b->body.get());
        b->component->body_ = nullptr;
        b->component->record_ = nullptr;
        b->component->system_ = nullptr;
    }
    for (auto& s : world_->statics) {
        if (s->inWorld) world_->world.removeCollisionObject(s->object.get());
        s->collider->static_ = nullptr;
        s->collider->record_ = nullptr;
        s->collider->system_ = nullptr;
    }
}

void PhysicsSystem::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->world.setGravity(toBt(gravity));  // bodies with gravity off keep their own zero
}

// Records are kept for disabled bodies too, so only those in the simulation are counted.
int PhysicsSystem::bodyCount() const {
    return static_cast<int>(std::ranges::count_if(world_->bodies, [](const auto& b) { return b->inWorld; }));
}

int PhysicsSystem::staticColliderCount() const {
    return static_cast<int>(std::ranges::count_if(world_->statics, [](const auto& s) { return s->inWorld; }));
}

void PhysicsSystem::fixedUpdate(World& world) {
    // Time short of a whole step waits for a later frame: 0.05 s on an empty accumulator runs two
    // steps and leaves about 0.01 s.
    accumulator_ += world.time().deltaTime();
    int steps = 0;
    while (accumulator_ >= kFixedStep && steps < kMaxStepsPerFrame) {
        step();
        accumulator_ -= kFixedStep;
        ++steps;
    }
    // At the cap, whole steps still owed are dropped and only the fraction is kept: of 0.13 s,
    // four steps leave 0.05 s, which becomes about 0.01 s.
    if (steps == kMaxStepsPerFrame) accumulator_ = std::fmod(accumulator_, static_cast<double>(kFixedStep));
}

void PhysicsSystem::step() {
    syncJoints();
    pushPoses();
    applyPendingForces();
    // With 0 substeps Bullet advances once by exactly the time given, so the accumulator in
    // fixedUpdate() is the only one.
    world_->world.stepSimulation(kFixedStep, 0, kFixedStep);
    writeBack();
}

// Finds the record by address; a component without one falls through. Each match returns at once,
// which it must, as the free call erases from the list being walked.
void PhysicsSystem::onComponentDestroyed(World&, Component& component) {
    for (auto& b : world_->bodies)
        if (b->component == &component) return freeBody(*b->component);
    for (auto& s : world_->statics)
        if (s->collider == &component) return freeStatic(*s->collider);
    for (auto& j : world_->joints)
        if (j->component == &component) return freeJoint(*j->component);
}

// Bodies.

void PhysicsSystem::addBody(Rigidbody& rb) {
    // Already in the simulation; Bullet must not be given the same body twice.
    if (rb.body_) return;
    rb.system_ = this;
    PhysicsBody& pb = bodyRecord(rb);
    SceneObject& object = rb.object();
    const ObjectPose pose = poseOf(object);
    // Comes before the mass is set, because the inertia is calculated from the fitted shape.
    const bool hasShape = fitShape(pb, pose);

    const float mass = rb.isKinematic_ ? 0.0f : std::max(rb.mass_, kMinimumMass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (hasShape) {
            pb.shape->calculateLocalInertia(mass, inertia);
        } else {
            // The tiny box fitShape() uses here would give almost no inertia, and the slightest
            // torque would spin the body wildly. A tenth of the mass is used on each axis instead:
            // mass 2 gives 0.2.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
    }
    // The body comes back as if new: nothing of an earlier stay in the simulation is left.
    btRigidBody& body = *pb.body;
    constexpr int kOwnFlags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // The record may come back in another state, say dynamic after kinematic, so both flags are
    // cleared here and set again below where they apply.
    body.setCollisionFlags(body.getCollisionFlags() & ~kOwnFlags);
    body.setMassProps(mass, inertia);  // also marks a zero mass static
    body.setWorldTransform(transformOf(pose));
    // Bullet keeps this second transform for interpolation; left at the old place, it would
    // describe a move from there.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    // The world-space inertia depends on both the mass properties and the rotation, so it is
    // updated after they are set.
    body.updateInertiaTensor();
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    body.setDeactivationTime(0);
    // Forced, since a body that was kinematic is in DISABLE_DEACTIVATION, which the plain setter
    // would not leave.
    body.forceActivationState(rb.isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    if (!hasShape) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rb.isKinematic_) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Mass and flags must be settled by now: Bullet sorts the body into its static or moving
    // collision group when it is added.
    world_->world.addRigidBody(&body);
    pb.inWorld = true;
    pb.lastPose = pose;
    pb.depth = depthOf(object);
    rb.body_ = &pb;

    // Needs body_, set just above, and the mass, by which Bullet scales a body's gravity. It also
    // sets the factors that the velocities below are multiplied by.
    applySettings(rb);
    if (!rb.isKinematic_) {
        // Motion saved by removeBody() returns without its frozen axes: (3, 1, 0) with X frozen
        // becomes (0, 1, 0).
        body.setLinearVelocity(toBt(rb.velocity_) * body.getLinearFactor());
        body.setAngularVelocity(toBt(rb.angularVelocity_) * body.getAngularFactor());
        // Comes last, because it sets the velocities just restored back to zero.
        if (rb.sleeping_) forceSleep(body);
    }
}

void PhysicsSystem::removeBody(Rigidbody& rb) {
    PhysicsBody* pb = rb.body_;
    if (!pb) return;
    btRigidBody& body = *pb->body;
    // Bullet's copy is reset by the next addBody(), so motion and sleep state are saved on the
    // component, from where addBody() restores them.
    if (!rb.isKinematic_) {
        rb.velocity_ = fromBt(body.getLinearVelocity());
        rb.angularVelocity_ = fromBt(body.getAngularVelocity());
        rb.sleeping_ = body.getActivationState() == ISLAND_SLEEPING;
    }
    // A constraint must not stay in the world without its body. The joint stays enabled, so
    // syncJoints() puts it back once both bodies are in again.
    for (auto& j : world_->joints)
        if (j->inWorld && touches(*j->constraint, &body)) takeOutConstraint(*j);
    world_->world.removeRigidBody(&body);
    pb->inWorld = false;
    rb.body_ = nullptr;
}

void PhysicsSystem::freeBody(Rigidbody& rb) {
    PhysicsBody* pb = rb.record_;
    if (!pb) return;
    // Takes the body out of Bullet's world while the record still exists; the erase below destroys
    // both the body and its shape.
    removeBody(rb);
    // A kept constraint must not outlive a body it refers to.
    for (auto& j : world_->joints)
        if (j->constraint && touches(*j->constraint, pb->body.get())) j->constraint.reset();
    rb.record_ = nullptr;
    std::erase_if(world_->bodies, [pb](const std::unique_ptr<PhysicsBody>& b) { return b.get() == pb; });
}

// A body outside the simulation needs nothing, because addBody() reads its current settings and
// colliders when it enters.
void PhysicsSystem::rebuildBody(Rigidbody& rb) {
    if (!rb.body_) return;
    removeBody(rb);
    addBody(rb);
}

// Makes the record on first use. It is held by pointer, so record_ and Bullet's pointers into it
// stay valid as the list grows.
PhysicsBody& PhysicsSystem::bodyRecord(Rigidbody& rb) {
    if (rb.record_) return *rb.record_;
    auto made = std::make_unique<PhysicsBody>();
    made->component = &rb;
    made->shape = std::make_unique<btCompoundShape>();
    // Mass, pose and flags are left for addBody(), which sets them on each entry.
    made->body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, made->shape.get()));
    rb.record_ = made.get();
    world_->bodies.push_back(std::move(made));
    return *rb.record_;
}

bool PhysicsSystem::fitShape(PhysicsBody& pb, const ObjectPose& pose) {
    // Scratch lists shared by all bodies and reused to save allocations; their contents are only
    // good until the next call.
    std::vector<BoxCollider*>& colliders = world_->colliders;
    std::vector<BodyBox>& boxes = world_->boxes;
    colliders.clear();
    boxes.clear();
    collectBodyColliders(*pb.component, colliders);
    const Quat toLocal = pose.rotation.inverse();
    pb.volume = 0;
    for (BoxCollider* c : colliders) {
        // A collider enabled before its body was is still in the world as a static one. Left
        // there, the body would collide with its own box.
        if (c->static_) removeStatic(*c);
        const SceneObject& at = c->object();
        const Vec3 size = absScale(scale(c->size, at.lossyScale()));
        // Turns the world-space offset from the body back into the body's space: with the body
        // unrotated at (5, 0, 0), a box centred at (5, 1, 0) lands at (0, 1, 0). The scale is
        // already part of the size.
        boxes.push_back({size, toLocal * (at.transformPoint(c->center) - pose.position), toLocal * at.rotation()});
        // A plain sum, so overlapping boxes count twice.
        pb.volume += size.x * size.y * size.z;
    }
    // Read before the tiny box goes in, so that addBody() knows to turn contact response off. The
    // volume stays 0 in that case.
    const bool hasShape = !boxes.empty();
    // A body without colliders still moves; it just touches nothing.
    if (!hasShape) boxes.push_back({{0.02f, 0.02f, 0.02f}, {}, Quat::identity()});
    fitBoxes(pb, boxes);
    return hasShape;
}

void PhysicsSystem::applySettings(Rigidbody& rb) {
    if (!rb.body_) return;
    btRigidBody& body = *rb.body_->body;
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBt(gravity_));
    } else {
        // Without this flag, a later change of the world's gravity would give the body gravity
        // again.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setLinearFactor(linearFactor(rb.constraints_));
    body.setAngularFactor(angularFactor(rb.constraints_));
    // The factors act on motion added from now on, so the speed a body already has along a newly
    // frozen axis is removed here.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    body.setDamping(damping(rb.drag_), damping(rb.angularDrag_));
}

float PhysicsSystem::colliderVolume(const Rigidbody& rb) const { return rb.body_ ? rb.body_->volume : 0; }

// Motion.

Vec3 PhysicsSystem::velocityOf(const Rigidbody& rb) const { return fromBt(rb.body_->body->getLinearVelocity()); }

// Like the other motion calls here, this needs a body that is in the simulation: body_ is used
// without a check.
Vec3 PhysicsSystem::angularVelocityOf(const Rigidbody& rb) const { return fromBt(rb.body_->body->getAngularVelocity()); }

void PhysicsSystem::setVelocityOf(Rigidbody& rb, Vec3 velocity, Vec3 angularVelocity) {
    btRigidBody& body = *rb.body_->body;
    if (rb.isKinematic_) return;
    body.setLinearVelocity(toBt(velocity) * body.getLinearFactor());
    body.setAngularVelocity(toBt(angularVelocity) * body.getAngularFactor());
    // Setting a velocity does not wake a body in Bullet, and a sleeping one would not move. Zero
    // velocities leave it asleep.
    if (velocity != Vec3{} || angularVelocity != Vec3{}) body.activate(true);
}

void PhysicsSystem::applyImpulse(Rigidbody& rb, Vec3 linearImpulse, Vec3 torqueImpulse) {
    btRigidBody& body = *rb.body_->body;
    if (rb.isKinematic_) return;
    // Bullet does not wake a body for an impulse either.
    body.activate(true);
    body.applyCentralImpulse(toBt(linearImpulse));
    body.applyTorqueImpulse(toBt(torqueImpulse));
}

// A body that is merely slowing towards sleep still counts as awake, and a kinematic one, which
// has deactivation disabled, never reads as sleeping.
bool PhysicsSystem::isSleeping(const Rigidbody& rb) const {
    return rb.body_->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsSystem::setSleeping(Rigidbody& rb, bool sleeping) {
    btRigidBody& body = *rb.body_->body;
    if (rb.isKinematic_) return;
    if (sleeping) {
        forceSleep(body);
    } else {
        body.activate(true);
    }
}

// Static colliders.

void PhysicsSystem::addCollider(BoxCollider& collider) {
    // Set for a body's collider too, so that refresh() and onDisable() reach the system later.
    collider.system_ = this;
    if (Rigidbody* owner = owningBody(collider.object())) {
        // If the body is not in yet, nothing is lost: its own addBody() collects this collider.
        if (owner->body_ && owner->isActiveAndEnabled()) rebuildBody(*owner);
        return;
    }
    if (collider.static_) return;
    PhysicsStatic& ps = staticRecord(collider);
    // Must come before the add, because Bullet computes the object's bounds from its shape and
    // transform at that point, and a new record has no shape.
    placeStatic(ps);
    world_->world.addCollisionObject(ps.object.get());
    ps.inWorld = true;
    collider.static_ = &ps;
}

void PhysicsSystem::removeCollider(BoxCollider& collider) {
    if (collider.static_) return removeStatic(collider);
    // A body's collider has no object of its own to take out. The rebuild collects the body's
    // colliders again and leaves out those no longer active and enabled.
    if (Rigidbody* owner = owningBody(collider.object()))
        if (owner->body_ && owner->isActiveAndEnabled()) rebuildBody(*owner);
}

void PhysicsSystem::refreshCollider(BoxCollider& collider) {
    if (collider.static_) {
        // Taking the object out and adding it again drops the contact pairs of its old place and
        // gives it new bounds. static_ and inWorld stay as they are, since it is back by the end.
        world_->world.removeCollisionObject(collider.static_->object.get());
        placeStatic(*collider.static_);
        world_->world.addCollisionObject(collider.static_->object.get());
        return;
    }
    // Nothing is lost for a collider that is still enabled: the call only rebuilds its body, which
    // reads the new center and size.
    removeCollider(collider);
}

// The record and its shape are kept, so enabling the collider again can reuse them.
void PhysicsSystem::removeStatic(BoxCollider& collider) {
    PhysicsStatic* ps = collider.static_;
    if (!ps) return;
    world_->world.removeCollisionObject(ps->object.get());
    ps->inWorld = false;
    collider.static_ = nullptr;
}

void PhysicsSystem::freeStatic(BoxCollider& collider) {
    PhysicsStatic* ps = collider.record_;
    if (!ps) return;
    // Bullet holds a plain pointer to the object, so it has to leave the world before the record
    // is erased.
    removeStatic(collider);
    collider.record_ = nullptr;
    std::erase_if(world_->statics, [ps](const std::unique_ptr<PhysicsStatic>& s) { return s.get() == ps; });
}

PhysicsStatic& PhysicsSystem::staticRecord(BoxCollider& collider) {
    if (collider.record_) return *collider.record_;
    auto made = std::make_unique<PhysicsStatic>();
    made->collider = &collider;
    made->object = std::make_unique<btCollisionObject>();
    collider.record_ = made.get();
    world_->statics.push_back(std::move(made));
    return *collider.record_;
}

void PhysicsSystem::placeStatic(PhysicsStatic& ps) {
    const BoxCollider& c = *ps.collider;
    const SceneObject& object = c.object();
    // pushPoses() compares the object with this pose and scale to notice that it was moved or
    // resized.
    ps.lastPose = poseOf(object);
    ps.lastScale = object.lossyScale();
    const Vec3 half = absScale(scale(c.size, ps.lastScale)) * 0.5f;
    // A collider that only moved keeps its shape. Replacing the shape frees the old one, which is
    // why callers have the object out of the world here.
    if (!ps.box.shape || ps.box.halfExtents != half) {
        ps.box = {makeBox(half), half};
        ps.object->setCollisionShape(ps.box.shape.get());
    }
    ps.object->setWorldTransform(transformOf({object.transformPoint(c.center), ps.lastPose.rotation}));
}

// Joints.

void PhysicsSystem::addJoint(CharacterJoint& joint) {
    joint.system_ = this;
    // A joint enabled again finds its old record. No constraint is made yet, since either body may
    // still be missing; syncJoints() does that in the next step.
    PhysicsJoint* record = jointRecord(joint);
    if (!record) {
        auto made = std::make_unique<PhysicsJoint>();
        made->component = &joint;
        record = made.get();
        world_->joints.push_back(std::move(made));
    }
    record->enabled = true;
}

void PhysicsSystem::removeJoint(CharacterJoint& joint) {
    PhysicsJoint* record = jointRecord(joint);
    if (!record) return;
    // The constraint object stays in the record, and can be used again if the joint returns with
    // the same two bodies.
    takeOutConstraint(*record);
    record->enabled = false;
}

void PhysicsSystem::freeJoint(CharacterJoint& joint) {
    PhysicsJoint* record = jointRecord(joint);
    if (!record) return;
    takeOutConstraint(*record);
    std::erase_if(world_->joints, [record](const std::unique_ptr<PhysicsJoint>& j) { return j.get() == record; });
}

// Searched by address, as the component keeps no pointer to its record; null if the joint was
// never added or has been freed.
PhysicsJoint* PhysicsSystem::jointRecord(const CharacterJoint& joint) const {
    for (auto& j : world_->joints)
        if (j->component == &joint) return j.get();
    return nullptr;
}

// Does nothing for a joint that is already out, so callers may use it on any record.
void PhysicsSystem::takeOutConstraint(PhysicsJoint& joint) {
    if (!joint.inWorld) return;
    world_->world.removeConstraint(joint.constraint.get());
    joint.inWorld = false;
}

void PhysicsSystem::syncJoints() {
    for (auto& j : world_->joints) {
        if (!j->enabled) continue;
        CharacterJoint& joint = *j->component;
        Rigidbody* own = joint.object().getComponent<Rigidbody>();
        Rigidbody* other = joint.connectedBody.get();
        // Null if the body is missing or out of the simulation.
        btRigidBody* a = own && own->body_ ? own->body_->body.get() : nullptr;
        btRigidBody* b = other && other->body_ ? other->body_->body.get() : nullptr;
        // connectedBody may have changed since the last step. With either body null, joins() is
        // false and the constraint comes out too.
        if (j->inWorld && !joins(*j->constraint, a, b)) takeOutConstraint(*j);
        // A joint whose connected body is its own has nothing to tie together.
        if (j->inWorld || !a || !b || a == b) continue;
        // The pivots are taken from the poses at the time the bodies are joined.
        const SceneObject& object = joint.object();
        // The joint sits on the body's own object, so its local anchor only needs the scale, which
        // Bullet's transform lacks: (0, 1, 0) at scale 2 becomes (0, 2, 0).
        const btVector3 pivotInA = toBt(scale(joint.anchor, object.lossyScale()));
        const btVector3 pivotInB = b->getWorldTransform().inverse() * toBt(object.transformPoint(joint.anchor));
        // A constraint cannot be pointed at other bodies, so it is reused only for the same pair,
        // with fresh pivots.
        if (j->constraint && joins(*j->constraint, a, b)) {
            j->constraint->setPivotA(pivotInA);
            j->constraint->setPivotB(pivotInB);
        } else {
            j->constraint = std::make_unique<btPoint2PointConstraint>(*a, *b, pivotInA, pivotInB);
        }
        // The true turns off collisions between the two joined bodies.
        world_->world.addConstraint(j->constraint.get(), true);
        j->inWorld = true;
    }
}

// The fixed step.

void PhysicsSystem::pushPoses() {
    for (auto& pb : world_->bodies) {
        if (!pb->inWorld) continue;
        const ObjectPose now = poseOf(pb->component->object());
        btRigidBody& body = *pb->body;
        if (pb->component->isKinematic_) {
            body.setWorldTransform(transformOf(now));
            body.setInterpolationWorldTransform(body.getWorldTransform());
        } else if (!nearlyEqual(now, pb->lastPose)) {
            // Moved by hand since the last step: the body jumps there and keeps its velocity.
            body.setWorldTransform(transformOf(now));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            // A sleeping body would otherwise hang at its new place without falling.
            body.activate(true);
        }
        pb->lastPose = now;
    }
    for (auto& ps : world_->statics) {
        if (!ps->inWorld) continue;
        const SceneObject& object = ps->collider->object();
        // An unmoved collider costs only this comparison. A new center or size is not noticed
        // here, hence BoxCollider::refresh().
        if (nearlyEqual(poseOf(object), ps->lastPose) && object.lossyScale() == ps->lastScale) continue;
        // Also records the new pose and scale through placeStatic(), so the next step finds
        // nothing to do.
        refreshCollider(*ps->collider);
    }
}

void PhysicsSystem::applyPendingForces() {
    for (auto& pb : world_->bodies) {
        Rigidbody& rb = *pb->component;
        if (!pb->inWorld) continue;
        // Skipped before activate(), so that a body without pending forces can stay asleep.
        if (rb.pendingForce_ == Vec3{} && rb.pendingTorque_ == Vec3{}) continue;
        if (!rb.isKinematic_) {
            pb->body->activate(true);
            pb->body->applyCentralForce(toBt(rb.pendingForce_));
            pb->body->applyTorque(toBt(rb.pendingTorque_));
        }
        // Forces act in one step only, even if the frame runs several. A kinematic body's are
        // dropped too, so they cannot strike once it turns dynamic; a body out of the simulation
        // keeps its own.
        rb.pendingForce_ = {};
        rb.pendingTorque_ = {};
    }
}

// Writes the simulated poses to the objects and records them as lastPose, so that pushPoses() does
// not mistake the simulation's own moves for moves by hand. Kinematic bodies are left out, as they
// follow their objects.
void PhysicsSystem::writeBack() {
    // Parents before children; bodies at one depth don't move each other, so any order of
    // theirs will do (and an unstable sort needs no scratch memory).
    std::vector<PhysicsBody*>& order = writeOrder_;
    order.clear();
    for (auto& pb : world_->bodies)
        if (pb->inWorld && !pb->component->isKinematic_) order.push_back(pb.get());
    std::sort(order.begin(), order.end(), [](const PhysicsBody* a, const PhysicsBody* b) { return a->depth < b->depth; });
    for (PhysicsBody* pb : order) {
        SceneObject& object = pb->component->object();
        const btTransform& t = pb->body->getWorldTransform();
        object.setPosition(fromBt(t.getOrigin()));
        object.setRotation(fromBt(t.getRotation()));
    }
    // Read back after all writes: a parent's move also moves its children's objects.
    for (PhysicsBody* pb : order) pb->lastPose = poseOf(pb->component->object());
}

}  // namespace vx
