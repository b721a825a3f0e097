#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

class Counting : public Component {
public:
    void update() override { ++updates; }
    int updates = 0;
};

// Component is its second base, so the object starts before its Component part.
struct Labelled {
    virtual ~Labelled() = default;
    std::string label = "labelled";
};
class SecondBase : public Labelled, public Component {
public:
    void update() override { ++updates; }
    int updates = 0;
};

class Refusing : public Component {
public:
    explicit Refusing(bool refuse) {
        if (refuse) throw std::runtime_error("refused");
    }
};

// A destroyed component's storage goes to the next component of its class, whatever base
// Component is: the new one lives, is updated and keeps its own fields.
template <class T>
void checkSlotReuse() {
    TestWorld w;
    SceneObject& first = w->createObject("first");
    T* gone = &first.addComponent<T>();
    T& kept = w->createObject("kept").addComponent<T>();
    w.runFrames(1);
    w->destroy(&first);
    w.runFrames(1);
    T& next = w->createObject("next").addComponent<T>();
    EXPECT_EQ(&next, gone);
    w.runFrames(2);
    EXPECT_EQ(next.updates, 2);
    EXPECT_EQ(kept.updates, 4);
}

TEST(ComponentStorage, ReusesADestroyedComponentsSlot) {
    checkSlotReuse<Counting>();
    checkSlotReuse<SecondBase>();
    TestWorld w;
    auto& s = w->createObject("s").addComponent<SecondBase>();
    EXPECT_EQ(s.label, "labelled");
}

TEST(ComponentStorage, AConstructorThatThrowsLeavesNoComponent) {
    TestWorld w;
    SceneObject& o = w->createObject("o");
    EXPECT_THROW(o.addComponent<Refusing>(true), std::runtime_error);
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(w->findObjectOfType<Refusing>(), nullptr);
    auto& made = o.addComponent<Refusing>(false);
    w.runFrames(1);
    EXPECT_EQ(o.getComponent<Refusing>(), &made);
}

}  // namespace
}  // namespace vx::test
