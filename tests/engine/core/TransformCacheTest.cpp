/*
 * Compares the cached world transforms of a small hierarchy with ones multiplied out from the
 * local values on every call. Each row of the change table gets a fresh world holding root > mid >
 * leaf and a separate root called other. The caches are filled, one change is applied, and all
 * four objects are read back. Equality is exact, so even a rounding difference fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// The world transform worked out from scratch, parent by parent, as it was before it was
// cached: a cached read must give exactly these bits.
Mat4 fromScratch(const SceneObject& o) {
    Mat4 local = Mat4::trs(o.localPosition, o.localRotation, o.localScale);
    return o.parent() ? fromScratch(*o.parent()) * local : local;
}

Quat rotationFromScratch(const SceneObject& o) {
    return o.parent() ? rotationFromScratch(*o.parent()) * o.localRotation : o.localRotation;
}

struct Chain {
    SceneObject *root, *mid, *leaf, *other;
};

struct Change {
    std::string what;
    std::function<void(Chain&)> apply;
};

TEST(TransformCache, FollowsEveryChangeUpTheChain) {
    const Change changes[] = {
        {"leaf moves", [](Chain& c) { c.leaf->localPosition.x += 2; }},
        {"leaf scales", [](Chain& c) { c.leaf->localScale = {1, 3, 1}; }},
        {"parent moves", [](Chain& c) { c.mid->localPosition = {0, 5, 0}; }},
        {"grandparent turns", [](Chain& c) { c.root->localRotation = Quat::euler(0, 90, 0); }},
        {"grandparent scales", [](Chain& c) { c.root->localScale = {2, 2, 2}; }},
        {"parent placed in world space", [](Chain& c) { c.mid->setPosition({7, 0, -3}); }},
        {"leaf re-parented, world kept", [](Chain& c) { c.leaf->setParent(c.other); }},
        {"leaf re-parented, local kept", [](Chain& c) { c.leaf->setParent(c.other, false); }},
        {"leaf made a root", [](Chain& c) { c.leaf->setParent(nullptr, false); }},
        {"parent re-parented, local kept", [](Chain& c) { c.mid->setParent(c.other, false); }},
        {"new parent moves after re-parenting",
         [](Chain& c) {
             c.mid->setParent(c.other, false);
             // Refills mid's cache under its new parent. Without this read mid would still be
             // stale from the re-parenting, and the row could pass even if the move of the parent
             // were never noticed.
             c.mid->localToWorld();
             c.other->localPosition.z -= 4;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        TestWorld w;
        Chain c{&w->createObject("root"), nullptr, nullptr, &w->createObject("other")};
        c.mid = &w->createObject("mid", c.root);
        c.leaf = &w->createObject("leaf", c.mid);
        c.root->localPosition = {1, 2, 3};
        c.mid->localRotation = Quat::euler(30, 0, 0);
        c.leaf->localPosition = {0, 0, 1};
        c.other->localPosition = {-5, 1, 0};
        // The other root is both moved and turned, so a re-parenting that keeps the local values
        // changes the leaf's world position as well as its rotation.
        c.other->localRotation = Quat::euler(0, 0, 45);
        // Fill every cache first, so the change has something stale to replace.
        for (SceneObject* o : {c.root, c.mid, c.leaf, c.other}) o->localToWorld();

        change.apply(c);

        // Objects that the change should not touch are read too, since the expected values come
        // from whatever the local fields hold now.
        for (SceneObject* o : {c.root, c.mid, c.leaf, c.other}) {
            SCOPED_TRACE(o->name());
            EXPECT_EQ(o->localToWorld(), fromScratch(*o));
            EXPECT_EQ(o->rotation(), rotationFromScratch(*o));
            // A child's local position is a point in its parent's space, so it goes through the
            // parent's matrix and not the child's own; a root's is already in world space.
            Vec3 expected = o->parent() ? fromScratch(*o->parent()).transformPoint(o->localPosition) : o->localPosition;
            EXPECT_EQ(o->position(), expected);
        }
    }
}

}  // namespace
}  // namespace vx::test
