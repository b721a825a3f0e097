#pragma once
// A box collider: a box of `size` around `center`, both in the object's local space (scaled
// by the object's world scale). It belongs to the nearest Rigidbody on its object or an
// ancestor; without one it is a static collider that other bodies land on (the track).
// Changing center or size of a collider already in the simulation needs refresh().
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vx {

class PhysicsSystem;
struct PhysicsStatic;

class BoxCollider : public Component {
public:
    BoxCollider() = default;
    BoxCollider(Vec3 center, Vec3 size) : center(center), size(size) {}
    ~BoxCollider() override;

    Vec3 center;
    Vec3 size = Vec3::one();

    // Volume in world units (size × the object's world scale).
    float worldVolume() const;
    // Applies a changed center or size.
    void refresh();

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    PhysicsStatic* record_ = nullptr;  // made once it was a static collider, kept while out
    PhysicsStatic* static_ = nullptr;  // record_ while it is a static one in the simulation
};

}  // namespace vx
