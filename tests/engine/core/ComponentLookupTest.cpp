#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

class Shape : public Component {};
class Square final : public Shape {};
class Round final : public Shape {};

// An interface beside Component, as UI receivers are: reaching it is a cross-cast.
class Touchable {
public:
    virtual ~Touchable() = default;
    int touches = 0;
};
class Button final : public Component, public Touchable {};

std::vector<Shape*> shapes(World& w) {
    std::vector<Shape*> out;
    w.findObjectsOfType<Shape>(out);
    return out;
}

TEST(ComponentLookup, FindsBasesAndInterfacesThroughTheRememberedAnswers) {
    TestWorld w;
    SceneObject& o = w->createObject("o");
    Square& square = o.addComponent<Square>();
    Button& button = o.addComponent<Button>();
    for (int pass = 0; pass < 2; ++pass) {  // the first pass asks dynamic_cast, the second reads its answers
        SCOPED_TRACE(pass);
        EXPECT_EQ(o.getComponent<Shape>(), &square);
        EXPECT_EQ(o.getComponent<Square>(), &square);
        EXPECT_EQ(o.getComponent<Round>(), nullptr);
        EXPECT_EQ(o.getComponent<Touchable>(), static_cast<Touchable*>(&button));
        EXPECT_EQ(button.as<Shape>(), nullptr);
    }
}

TEST(ComponentLookup, FindsAllOfATypeInObjectOrderAsTheyComeAndGo) {
    TestWorld w;
    SceneObject& first = w->createObject("first");
    SceneObject& second = w->createObject("second");
    Round& secondRound = second.addComponent<Round>();
    Square& firstSquare = first.addComponent<Square>();
    EXPECT_EQ(shapes(w.world()), (std::vector<Shape*>{&firstSquare, &secondRound}));

    // Added after the list exists: still in the order of the objects, then of the components.
    Round& firstRound = first.addComponent<Round>();
    SceneObject& third = w->createObject("third");
    Square& thirdSquare = third.addComponent<Square>();
    EXPECT_EQ(shapes(w.world()), (std::vector<Shape*>{&firstSquare, &firstRound, &secondRound, &thirdSquare}));
    EXPECT_EQ(w->findObjectOfType<Round>(), &firstRound);

    // Inactive objects and destroyed components are left out; destroyed ones leave the list.
    first.setActive(false);
    w->destroy(&thirdSquare);
    EXPECT_EQ(shapes(w.world()), (std::vector<Shape*>{&secondRound}));
    w.runFrames(1);
    first.setActive(true);
    EXPECT_EQ(shapes(w.world()), (std::vector<Shape*>{&firstSquare, &firstRound, &secondRound}));
    w->destroy(&first);
    w.runFrames(1);
    EXPECT_EQ(shapes(w.world()), (std::vector<Shape*>{&secondRound}));
    EXPECT_EQ(w->findObjectOfType<Square>(), nullptr);
}

}  // namespace
}  // namespace vx::test
