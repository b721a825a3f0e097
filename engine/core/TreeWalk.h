#pragma once
// Walks over an object and all its descendants, active or not: the object first, then each
// child's subtree in child order. The visit may change objects but not the tree's shape.
#include <string_view>

#include "engine/core/SceneObject.h"

namespace vx {

template <class Visit>
void walkTree(SceneObject& root, Visit&& visit) {
    visit(root);
    for (SceneObject* child : root.children()) walkTree(*child, visit);
}

// The first descendant (not the object itself) of that name in walking order, or nullptr.
inline SceneObject* findInTree(const SceneObject& root, std::string_view name) {
    for (SceneObject* child : root.children()) {
        if (child->name() == name) return child;
        if (SceneObject* found = findInTree(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace vx
