#pragma once
// Which box colliders make up a rigid body's shape: those on its object and on descendants
// that have no rigid body of their own, as long as they are active and enabled.
#include <vector>

namespace vx {

class BoxCollider;
class Rigidbody;
class SceneObject;

void collectBodyColliders(const Rigidbody& body, std::vector<BoxCollider*>& out);
// The rigid body a collider on this object belongs to, or nullptr (a static collider).
Rigidbody* owningBody(const SceneObject& object);

}  // namespace vx
