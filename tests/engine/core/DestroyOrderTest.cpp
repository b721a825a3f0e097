// Whatever order of destroys a frame holds, each component's onDestroy() and each system's
// destroy hook run exactly once, and every handle reads null afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// Counts the destroy hook per component, by the recorder's id.
class HookCounter final : public WorldSystem {
public:
    std::map<std::string, int> calls;
    void onComponentDestroyed(World&, Component& c) override {
        // The hook receives components of other classes too, so the cast picks out recorders.
        // DestroysOnDestroy derives from Recorder and is counted under its own id.
        if (auto* r = dynamic_cast<Recorder*>(&c)) ++calls[r->id];
    }
};

// parent (p) with two children, child (c) and sibling (s); the child has a second component (c2).
struct Family {
    // Raw pointers are enough, because teardown waits for the end of the frame: a second destroy
    // of the same object still gets a live pointer.
    SceneObject* parent;
    SceneObject* child;
    SceneObject* sibling;
    Recorder* childSecond;
};

// Destroys its own object, then the object named in `also`, from its onDestroy().
class DestroysOnDestroy final : public Recorder {
public:
    using Recorder::Recorder;
    // Not cleared like a handle, so it must name an object that is still alive when onDestroy()
    // runs.
    SceneObject* also = nullptr;
    void onDestroy() override {
        Recorder::onDestroy();
        // This request arrives in the middle of a teardown, and the world must still carry it out
        // within the same frame, as the test runs just one frame after the destroys.
        world().destroy(also);
    }
};

struct DestroyOrder {
    // Also becomes the test's name suffix, so it must be unique and use only characters that
    // GoogleTest accepts there.
    const char* name;
    // Only issues the destroy calls; the test body runs the frame that carries them out.
    std::function<void(World&, Family&)> destroy;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DestroyOrder. Without it a failure would print the struct's raw bytes.
void PrintTo(const DestroyOrder& order, std::ostream* os) { *os << order.name; }

class DestroyOrders : public ::testing::TestWithParam<DestroyOrder> {};

TEST_P(DestroyOrders, RunEachTeardownOnce) {
    Journal j;  // outlives the world
    TestWorld w;
    // The world owns the counter, so the reference is good for as long as w lives.
    auto& hooks = w->addSystem(std::make_unique<HookCounter>());
    SceneObject& parent = w->createObject("parent");
    parent.addComponent<Recorder>(j, "p");
    SceneObject& child = w->createObject("child", &parent);
    child.addComponent<Recorder>(j, "c");
    Recorder& second = child.addComponent<Recorder>(j, "c2");
    SceneObject& sibling = w->createObject("sibling", &parent);
    sibling.addComponent<Recorder>(j, "s");
    Family family{&parent, &child, &sibling, &second};
    Ref<SceneObject> parentRef = ref(parent), childRef = ref(child), siblingRef = ref(sibling);
    // Lets the components start and run a frame before they are destroyed.
    w.runFrames(1);

    GetParam().destroy(w.world(), family);
    w.runFrames(1);

    // Exactly 1 catches a lost call as well as a repeated one, whether the component was destroyed
    // directly, with its object or with the parent.
    for (const char* id : {"p", "c", "c2", "s"}) {
        EXPECT_EQ(j.count(std::string(id) + ".onDisable"), 1) << id;
        EXPECT_EQ(j.count(std::string(id) + ".onDestroy"), 1) << id;
        // A missing id is inserted with the value 0, so a hook that did not run fails the
        // comparison.
        EXPECT_EQ(hooks.calls[id], 1) << id;
    }
    EXPECT_EQ(parentRef, nullptr);
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(siblingRef, nullptr);
    EXPECT_TRUE(w->objects().empty());
}

// Each entry runs the whole test in a fresh world. To cover another order, add an entry that ends
// with all four recorders destroyed, since the test expects every one of them gone.
INSTANTIATE_TEST_SUITE_P(
    Orders, DestroyOrders,
    ::testing::Values(
        DestroyOrder{"ParentAlone", [](World& w, Family& f) { w.destroy(f.parent); }},
        DestroyOrder{"ChildThenParent",
                     [](World& w, Family& f) {
                         w.destroy(f.child);
                         // The child is already waiting for teardown here, so the parent may add
                         // only itself and the sibling.
                         w.destroy(f.parent);
                     }},
        DestroyOrder{"ParentThenChild",
                     [](World& w, Family& f) {
                         w.destroy(f.parent);
                         // The child is already due through its parent, so this must add nothing.
                         w.destroy(f.child);
                     }},
        DestroyOrder{"ComponentThenItsObjectThenParent",
                     [](World& w, Family& f) {
                         // The second component is reached three ways: by itself, through its
                         // object and through the parent. It must still be torn down once.
                         w.destroy(f.childSecond);
                         w.destroy(f.child);
                         w.destroy(f.parent);
                     }},
        DestroyOrder{"ComponentThenParent",
                     [](World& w, Family& f) {
                         w.destroy(f.childSecond);
                         // Brings in the child's first component, which the call before left
                         // alone.
                         w.destroy(f.parent);
                     }},
        DestroyOrder{"ParentThenComponent",
                     [](World& w, Family& f) {
                         w.destroy(f.parent);
                         // Names a component whose object is already going with the parent.
                         w.destroy(f.childSecond);
                     }},
        DestroyOrder{"BothChildrenThenParent",
                     [](World& w, Family& f) {
                         w.destroy(f.child);
                         w.destroy(f.sibling);
                         // Both subtrees are already claimed, which leaves only the parent's own
                         // recorder to add.
                         w.destroy(f.parent);
                     }},
        DestroyOrder{"SameObjectTwice",
                     [](World& w, Family& f) {
                         w.destroy(f.parent);
                         w.destroy(f.parent);
                     }},
        DestroyOrder{"SameComponentTwiceThenParent",
                     [](World& w, Family& f) {
                         w.destroy(f.childSecond);
                         w.destroy(f.childSecond);
                         w.destroy(f.parent);
                     }},
        DestroyOrder{"ChildDestroysParentFromItsOnDestroy",
                     [](World& w, Family& f) {
                         // The parent goes in a second batch of the same frame's teardown.
                         auto& killer = f.child->addComponent<DestroysOnDestroy>(f.childSecond->journal, "k");
                         // Has to be set before the frame runs, because the child's teardown reads
                         // it.
                         killer.also = f.parent;
                         // The only destroy made from outside. The parent and the sibling go
                         // because the killer's onDestroy() asks for the parent.
                         w.destroy(f.child);
                     }}),
    [](const ::testing::TestParamInfo<DestroyOrder>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vx::test
