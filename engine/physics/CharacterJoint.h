#pragma once
// A ball joint that ties this object's Rigidbody to `connectedBody` at `anchor` (a point in
// this object's local space; the origin by default, which for a bone is where it meets its
// parent). Joined bodies do not collide with each other. Ragdolls use one per bone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace vx {

class PhysicsSystem;
class Rigidbody;

class CharacterJoint : public Component {
public:
    CharacterJoint() = default;
    explicit CharacterJoint(Ref<Rigidbody> connected, Vec3 anchor = {}) : connectedBody(std::move(connected)), anchor(anchor) {}
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
};

}  // namespace vx
