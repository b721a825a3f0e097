#pragma once
// Which collider a ray meets first: the box colliders of active objects, tested against the
// boxes as they stand now (also while the simulation is paused), for picking scene objects
// under a touch.
//
//   Ray ray = viewportPointToRay(camera, {0.5f, 0.5f}, Camera::screenAspect(world));
//   if (auto hit = raycast(world, ray, 100)) hit->collider->object() ...
#include <optional>

#include "engine/math/Math.h"

namespace vx {

class BoxCollider;
class Camera;
class World;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;  // from the ray's origin, world units
};

// The ray from the camera's near plane through a viewport point ((0, 0) bottom-left to (1, 1)
// top-right).
Ray viewportPointToRay(const Camera& camera, Vec2 viewport, float aspect);

// The nearest enabled box collider of an active object within maxDistance, or nothing.
std::optional<RaycastHit> raycast(World& world, const Ray& ray, float maxDistance);

}  // namespace vx
