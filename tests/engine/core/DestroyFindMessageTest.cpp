/*
 * Covers destroying, finding, messaging and parenting scene objects. A destroy works in two steps:
 * the target drops out of lookups and messages at once, while its teardown and the clearing of
 * handles wait for the end of the frame. Recorder components write their callbacks to a journal,
 * and the tests count its lines to see what ran and how often.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// Destroys the object in `other`, not its own, on every update. From the second frame on it passes
// null to destroy, which must do no harm.
class SelfDestroyer : public Component {
public:
    Ref<SceneObject> other;
    bool sawOtherDuringFrame = false;
    void update() override {
        world().destroy(other.get());
        // The handle stays valid until the frame ends; a message to the object reaches nobody.
        sawOtherDuringFrame = static_cast<bool>(other);
        // Sent after the destroy call but in the same frame, so the journal must not show Ping7.
        if (other) other->sendMessage("Ping", 7);
    }
};

TEST(Destroy, IsDeferredToTheFrameEndAndClearsHandles) {
    Journal j;  // outlives the world, which calls into it while tearing down
    TestWorld w;
    auto& target = w->createObject("target");
    auto& rec = target.addComponent<Recorder>(j, "t");
    auto& child = w->createObject("child", &target);
    Ref<SceneObject> targetRef = ref(target), childRef = ref(child);
    Ref<Recorder> recRef = ref(rec);
    auto& killer = w->createObject("killer").addComponent<SelfDestroyer>();
    killer.other = targetRef;
    w.runFrames(1);
    // Must be read after the first frame: later updates overwrite the flag with false, as the
    // handle is null by then.
    EXPECT_TRUE(killer.sawOtherDuringFrame);
    EXPECT_EQ(j.count("t.Ping7"), 0);
    EXPECT_EQ(targetRef, nullptr);
    // The child was not destroyed by name; it goes with its parent.
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(recRef, nullptr);
    EXPECT_EQ(j.count("t.onDisable"), 1);
    EXPECT_EQ(j.count("t.onDestroy"), 1);
    EXPECT_EQ(w->find("target"), nullptr);
    // Compared with the count so far, so the check does not depend on whether the target was
    // updated before the killer in that first frame.
    int updates = j.count("t.update");
    w.runFrames(2);  // the killer goes on with a null handle
    EXPECT_EQ(j.count("t.update"), updates);
}

TEST(Destroy, ComponentAloneLeavesItsObject) {
    Journal j;  // outlives the world, which calls into it while tearing down
    TestWorld w;
    auto& o = w->createObject("o");
    auto& rec = o.addComponent<Recorder>(j, "r");
    w.runFrames(1);
    w->destroy(&rec);
    // The lookup loses the component at once, although its onDestroy runs only with the next
    // frame.
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    w.runFrames(1);
    EXPECT_EQ(j.count("r.onDestroy"), 1);
    // This one update is from the frame before the destroy.
    EXPECT_EQ(j.count("r.update"), 1);
    EXPECT_EQ(w->find("o"), &o);
    EXPECT_TRUE(o.components().empty());
}

TEST(Find, SeesActiveObjectsOnlyByExactName) {
    TestWorld w;
    auto& a = w->createObject("Pool");
    auto& parent = w->createObject("parent");
    w->createObject("hidden", &parent);
    parent.setActive(false);
    EXPECT_EQ(w->find("Pool"), &a);
    EXPECT_EQ(w->find("pool"), nullptr);
    EXPECT_EQ(w->find("Poo"), nullptr);
    // The object is active itself, but an inactive parent hides it.
    EXPECT_EQ(w->find("hidden"), nullptr);
    parent.setActive(true);
    EXPECT_NE(w->find("hidden"), nullptr);
    a.setActive(false);
    EXPECT_EQ(w->find("Pool"), nullptr);
}

TEST(Message, ReachesEveryAnsweringComponentAndIsSilentOtherwise) {
    Journal j;  // outlives the world, which calls into it while tearing down
    TestWorld w;
    auto& o = w->createObject("o");
    o.addComponent<Recorder>(j, "first");
    o.addComponent<Recorder>(j, "second");
    o.sendMessage("Ping", 3);
    EXPECT_EQ(j.count("first.Ping3"), 1);
    EXPECT_EQ(j.count("second.Ping3"), 1);
    size_t before = j.lines.size();
    o.sendMessage("NobodyAnswersThis");
    EXPECT_EQ(j.lines.size(), before);
    EXPECT_EQ(w.log().count(LogLevel::Error), 0u);
}

TEST(Hierarchy, ChildrenFollowTheParentAndKeepWorldPose) {
    TestWorld w;
    auto& parent = w->createObject("p");
    parent.localPosition = {10, 0, 0};
    parent.localRotation = Quat::euler(0, 90, 0);
    auto& child = w->createObject("c", &parent);
    child.localPosition = {0, 0, 1};  // one step forward of a parent facing east
    // A turn of 90 degrees about y takes the local step (0, 0, 1) to (1, 0, 0), so the child
    // stands at x = 10 + 1 = 11 and z = 0.
    Vec3 p = child.position();
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // Detaching must rewrite the local values, since position 11 and yaw 90 came partly or wholly
    // from the parent.
    child.setParent(nullptr);
    EXPECT_NEAR(child.position().x, 11, 1e-4);
    EXPECT_NEAR(child.eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(parent.findChild("c"), nullptr);
}

}  // namespace
}  // namespace vx::test
