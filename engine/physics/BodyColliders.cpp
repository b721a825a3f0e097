/*
 * Walks down from a body's object to gather the colliders of its shape, and up from an object to
 * find the body it belongs to.
 */
#include "engine/physics/BodyColliders.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace vx {
namespace {

void collect(const SceneObject& object, std::vector<BoxCollider*>& out) {
    // Straight into `out` and filtered there, so a reused `out` costs no allocation.
    const auto first = static_cast<std::ptrdiff_t>(out.size());
    object.getComponents(out);
    out.erase(std::remove_if(out.begin() + first, out.end(), [](const BoxCollider* c) { return !c->isActiveAndEnabled(); }),
              out.end());
    // An inactive child, or one with its own Rigidbody, ends the walk there, so its whole subtree
    // is left out.
    for (const SceneObject* child : object.children())
        if (child->activeInHierarchy() && !child->getComponent<Rigidbody>()) collect(*child, out);
}

}  // namespace

void collectBodyColliders(const Rigidbody& body, std::vector<BoxCollider*>& out) { collect(body.object(), out); }

Rigidbody* owningBody(const SceneObject& object) { return object.getComponentInParent<Rigidbody>(); }

}  // namespace vx
