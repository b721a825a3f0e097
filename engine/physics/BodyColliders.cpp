#include "engine/physics/BodyColliders.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace vx {
namespace {

void collect(const SceneObject& object, std::vector<BoxCollider*>& out) {
    std::vector<BoxCollider*> own;
    object.getComponents(own);
    for (BoxCollider* c : own)
        if (c->isActiveAndEnabled()) out.push_back(c);
    for (const SceneObject* child : object.children())
        if (child->activeInHierarchy() && !child->getComponent<Rigidbody>()) collect(*child, out);
}

}  // namespace

void collectBodyColliders(const Rigidbody& body, std::vector<BoxCollider*>& out) { collect(body.object(), out); }

Rigidbody* owningBody(const SceneObject& object) { return object.getComponentInParent<Rigidbody>(); }

}  // namespace vx
