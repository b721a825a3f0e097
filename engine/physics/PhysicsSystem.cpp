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

namespace vx {
namespace {

constexpr float kMinimumMass = 1e-4f;

ObjectPose poseOf(const SceneObject& object) { return {object.position(), object.rotation()}; }

btTransform transformOf(const ObjectPose& pose) { return btTransform(toBt(pose.rotation), toBt(pose.position)); }

int depthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.parent(); p; p = p->parent()) ++depth;
    return depth;
}

Vec3 absScale(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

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

void forceSleep(btRigidBody& body) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet wakes a body whose rest timer is zero; a running timer keeps it asleep.
    body.setDeactivationTime(1.0f);
    body.forceActivationState(ISLAND_SLEEPING);
}

}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) { world_->world.setGravity(toBt(gravity_)); }

PhysicsSystem::~PhysicsSystem() {
    for (auto& j : world_->joints) {
        if (j->constraint) world_->world.removeConstraint(j->constraint.get());
        j->component->system_ = nullptr;
    }
    for (auto& b : world_->bodies) {
        world_->world.removeRigidBody(b->body.get());
        b->component->body_ = nullptr;
        b->component->system_ = nullptr;
    }
    for (auto& s : world_->statics) {
        world_->world.removeCollisionObject(s->object.get());
        s->collider->static_ = nullptr;
        s->collider->system_ = nullptr;
    }
}

void PhysicsSystem::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->world.setGravity(toBt(gravity));  // bodies with gravity off keep their own zero
}

int PhysicsSystem::bodyCount() const { return static_cast<int>(world_->bodies.size()); }

int PhysicsSystem::staticColliderCount() const { return static_cast<int>(world_->statics.size()); }

void PhysicsSystem::fixedUpdate(World& world) {
    accumulator_ += world.time().deltaTime();
    int steps = 0;
    while (accumulator_ >= kFixedStep && steps < kMaxStepsPerFrame) {
        step();
        accumulator_ -= kFixedStep;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) accumulator_ = std::fmod(accumulator_, static_cast<double>(kFixedStep));
}

void PhysicsSystem::step() {
    syncJoints();
    pushPoses();
    applyPendingForces();
    world_->world.stepSimulation(kFixedStep, 0, kFixedStep);
    writeBack();
}

void PhysicsSystem::onObjectDestroyed(World&, const void* component) {
    for (auto& b : world_->bodies)
        if (b->component == component) return removeBody(*b->component);
    for (auto& s : world_->statics)
        if (s->collider == component) return removeStatic(*s->collider);
    for (auto& j : world_->joints)
        if (j->component == component) return removeJoint(*j->component);
}

// Bodies.

void PhysicsSystem::addBody(Rigidbody& rb) {
    if (rb.body_) return;
    SceneObject& object = rb.object();
    const ObjectPose pose = poseOf(object);
    const Quat toLocal = pose.rotation.inverse();

    auto made = std::make_unique<PhysicsBody>();
    made->component = &rb;
    made->shape = std::make_unique<btCompoundShape>();
    std::vector<BoxCollider*> colliders;
    collectBodyColliders(rb, colliders);
    for (BoxCollider* c : colliders) {
        if (c->static_) removeStatic(*c);
        const SceneObject& at = c->object();
        const Vec3 extents = absScale(scale(c->size, at.lossyScale()));
        const Vec3 center = toLocal * (at.transformPoint(c->center) - pose.position);
        const Quat rotation = toLocal * at.rotation();
        made->boxes.push_back(makeBox(extents * 0.5f));
        made->shape->addChildShape(btTransform(toBt(rotation), toBt(center)), made->boxes.back().get());
        made->volume += extents.x * extents.y * extents.z;
    }
    const bool hasShape = !colliders.empty();
    if (!hasShape) {
        // A body without colliders still moves; it just touches nothing.
        made->boxes.push_back(makeBox({0.01f, 0.01f, 0.01f}));
        made->shape->addChildShape(btTransform::getIdentity(), made->boxes.back().get());
    }

    const float mass = rb.isKinematic_ ? 0.0f : std::max(rb.mass_, kMinimumMass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (hasShape) {
            made->shape->calculateLocalInertia(mass, inertia);
        } else {
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, made->shape.get(), inertia);
    info.m_startWorldTransform = transformOf(pose);
    made->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *made->body;
    if (!hasShape) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rb.isKinematic_) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    world_->world.addRigidBody(&body);
    made->lastPose = pose;
    made->depth = depthOf(object);
    rb.body_ = made.get();
    rb.system_ = this;
    world_->bodies.push_back(std::move(made));

    applySettings(rb);
    if (!rb.isKinematic_) {
        body.setLinearVelocity(toBt(rb.velocity_) * body.getLinearFactor());
        body.setAngularVelocity(toBt(rb.angularVelocity_) * body.getAngularFactor());
        if (rb.sleeping_) forceSleep(body);
    }
}

void PhysicsSystem::removeBody(Rigidbody& rb) {
    PhysicsBody* pb = rb.body_;
    if (!pb) return;
    btRigidBody& body = *pb->body;
    if (!rb.isKinematic_) {
        rb.velocity_ = fromBt(body.getLinearVelocity());
        rb.angularVelocity_ = fromBt(body.getAngularVelocity());
        rb.sleeping_ = body.getActivationState() == ISLAND_SLEEPING;
    }
    for (auto& j : world_->joints)
        if (j->a == &body || j->b == &body) dropConstraint(*j);
    world_->world.removeRigidBody(&body);
    rb.body_ = nullptr;
    std::erase_if(world_->bodies, [pb](const std::unique_ptr<PhysicsBody>& b) { return b.get() == pb; });
}

void PhysicsSystem::rebuildBody(Rigidbody& rb) {
    if (!rb.body_) return;
    removeBody(rb);
    addBody(rb);
}

void PhysicsSystem::applySettings(Rigidbody& rb) {
    if (!rb.body_) return;
    btRigidBody& body = *rb.body_->body;
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setLinearFactor(linearFactor(rb.constraints_));
    body.setAngularFactor(angularFactor(rb.constraints_));
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    body.setDamping(damping(rb.drag_), damping(rb.angularDrag_));
}

float PhysicsSystem::colliderVolume(const Rigidbody& rb) const { return rb.body_ ? rb.body_->volume : 0; }

// Motion.

Vec3 PhysicsSystem::velocityOf(const Rigidbody& rb) const { return fromBt(rb.body_->body->getLinearVelocity()); }

Vec3 PhysicsSystem::angularVelocityOf(const Rigidbody& rb) const { return fromBt(rb.body_->body->getAngularVelocity()); }

void PhysicsSystem::setVelocityOf(Rigidbody& rb, Vec3 velocity, Vec3 angularVelocity) {
    btRigidBody& body = *rb.body_->body;
    if (rb.isKinematic_) return;
    body.setLinearVelocity(toBt(velocity) * body.getLinearFactor());
    body.setAngularVelocity(toBt(angularVelocity) * body.getAngularFactor());
    if (velocity != Vec3{} || angularVelocity != Vec3{}) body.activate(true);
}

void PhysicsSystem::applyImpulse(Rigidbody& rb, Vec3 linearImpulse, Vec3 torqueImpulse) {
    btRigidBody& body = *rb.body_->body;
    if (rb.isKinematic_) return;
    body.activate(true);
    body.applyCentralImpulse(toBt(linearImpulse));
    body.applyTorqueImpulse(toBt(torqueImpulse));
}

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
    collider.system_ = this;
    if (Rigidbody* owner = owningBody(collider.object())) {
        if (owner->body_ && owner->isActiveAndEnabled()) rebuildBody(*owner);
        return;
    }
    if (collider.static_) return;
    auto made = std::make_unique<PhysicsStatic>();
    made->collider = &collider;
    made->object = std::make_unique<btCollisionObject>();
    placeStatic(*made);
    collider.static_ = made.get();
    world_->world.addCollisionObject(made->object.get());
    world_->statics.push_back(std::move(made));
}

void PhysicsSystem::removeCollider(BoxCollider& collider) {
    if (collider.static_) return removeStatic(collider);
    if (Rigidbody* owner = owningBody(collider.object()))
        if (owner->body_ && owner->isActiveAndEnabled()) rebuildBody(*owner);
}

void PhysicsSystem::refreshCollider(BoxCollider& collider) {
    if (collider.static_) {
        world_->world.removeCollisionObject(collider.static_->object.get());
        placeStatic(*collider.static_);
        world_->world.addCollisionObject(collider.static_->object.get());
        return;
    }
    removeCollider(collider);
}

void PhysicsSystem::removeStatic(BoxCollider& collider) {
    PhysicsStatic* ps = collider.static_;
    if (!ps) return;
    world_->world.removeCollisionObject(ps->object.get());
    collider.static_ = nullptr;
    std::erase_if(world_->statics, [ps](const std::unique_ptr<PhysicsStatic>& s) { return s.get() == ps; });
}

void PhysicsSystem::placeStatic(PhysicsStatic& ps) {
    const BoxCollider& c = *ps.collider;
    const SceneObject& object = c.object();
    ps.lastPose = poseOf(object);
    ps.lastScale = object.lossyScale();
    ps.shape = makeBox(absScale(scale(c.size, ps.lastScale)) * 0.5f);
    ps.object->setCollisionShape(ps.shape.get());
    ps.object->setWorldTransform(transformOf({object.transformPoint(c.center), ps.lastPose.rotation}));
}

// Joints.

void PhysicsSystem::addJoint(CharacterJoint& joint) {
    joint.system_ = this;
    for (auto& j : world_->joints)
        if (j->component == &joint) return;
    auto made = std::make_unique<PhysicsJoint>();
    made->component = &joint;
    world_->joints.push_back(std::move(made));
}

void PhysicsSystem::removeJoint(CharacterJoint& joint) {
    auto it = std::find_if(world_->joints.begin(), world_->joints.end(), [&](const auto& j) { return j->component == &joint; });
    if (it == world_->joints.end()) return;
    dropConstraint(**it);
    world_->joints.erase(it);
}

void PhysicsSystem::dropConstraint(PhysicsJoint& joint) {
    if (!joint.constraint) return;
    world_->world.removeConstraint(joint.constraint.get());
    joint.constraint.reset();
    joint.a = joint.b = nullptr;
}

void PhysicsSystem::syncJoints() {
    for (auto& j : world_->joints) {
        CharacterJoint& joint = *j->component;
        Rigidbody* own = joint.object().getComponent<Rigidbody>();
        Rigidbody* other = joint.connectedBody.get();
        btRigidBody* a = own && own->body_ ? own->body_->body.get() : nullptr;
        btRigidBody* b = other && other->body_ ? other->body_->body.get() : nullptr;
        if (j->constraint && (j->a != a || j->b != b)) dropConstraint(*j);
        if (j->constraint || !a || !b || a == b) continue;
        const SceneObject& object = joint.object();
        const Vec3 pivotInA = scale(joint.anchor, object.lossyScale());
        const Vec3 worldPivot = object.transformPoint(joint.anchor);
        const btVector3 pivotInB = b->getWorldTransform().inverse() * toBt(worldPivot);
        j->constraint = std::make_unique<btPoint2PointConstraint>(*a, *b, toBt(pivotInA), pivotInB);
        j->a = a;
        j->b = b;
        world_->world.addConstraint(j->constraint.get(), true);
    }
}

// The fixed step.

void PhysicsSystem::pushPoses() {
    for (auto& pb : world_->bodies) {
        const ObjectPose now = poseOf(pb->component->object());
        btRigidBody& body = *pb->body;
        if (pb->component->isKinematic_) {
            body.setWorldTransform(transformOf(now));
            body.setInterpolationWorldTransform(body.getWorldTransform());
        } else if (!nearlyEqual(now, pb->lastPose)) {
            // Moved by hand since the last step: the body jumps there and keeps its velocity.
            body.setWorldTransform(transformOf(now));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
        }
        pb->lastPose = now;
    }
    for (auto& ps : world_->statics) {
        const SceneObject& object = ps->collider->object();
        if (nearlyEqual(poseOf(object), ps->lastPose) && object.lossyScale() == ps->lastScale) continue;
        refreshCollider(*ps->collider);
    }
}

void PhysicsSystem::applyPendingForces() {
    for (auto& pb : world_->bodies) {
        Rigidbody& rb = *pb->component;
        if (rb.pendingForce_ == Vec3{} && rb.pendingTorque_ == Vec3{}) continue;
        if (!rb.isKinematic_) {
            pb->body->activate(true);
            pb->body->applyCentralForce(toBt(rb.pendingForce_));
            pb->body->applyTorque(toBt(rb.pendingTorque_));
        }
        rb.pendingForce_ = {};
        rb.pendingTorque_ = {};
    }
}

void PhysicsSystem::writeBack() {
    // Parents before children; bodies at one depth don't move each other, so any order of
    // theirs will do (and an unstable sort needs no scratch memory).
    std::vector<PhysicsBody*>& order = writeOrder_;
    order.clear();
    for (auto& pb : world_->bodies)
        if (!pb->component->isKinematic_) order.push_back(pb.get());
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
