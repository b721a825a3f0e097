/*
 * Checks which button a touch ends up at, and when it ends up at none. Each test builds canvases
 * and buttons that count their clicks, sends touches through the test world and compares the
 * counts. A touch goes to the front-most thing under it, by canvas sorting order and then by
 * sibling order, and clicking needs a current dispatcher, an enabled receiver on the canvas and a
 * world that is not suspended. The counters are not reset, so later checks in a test build on
 * earlier taps.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

namespace vx::test {
namespace {

// Matches the rectangle exactly and returns the first hit, or nullptr; the pointer leads into the
// display list, so look it up again after each frame.
const GuiCommand* commandAt(const UiSystem& ui, Rect rect) {
    for (const GuiCommand& c : ui.displayList())
        if (c.rect == rect) return &c;
    return nullptr;
}

TEST(UiPointer, ClickReachesTheFrontMostButton) {
    TestWorld w;
    addUi(w);
    Canvas& back = makeCanvas(w, "Back Canvas", 0);
    Canvas& front = makeCanvas(w, "Front Canvas", 5);
    int backClicks = 0, frontClicks = 0, lowerSibling = 0;
    // Created first but sorted behind; within the front canvas the later sibling is on top.
    makeButton(w, back.object(), "back", {100, 100, 200, 100}, backClicks);
    makeButton(w, front.object(), "lower", {100, 100, 200, 100}, lowerSibling);
    makeButton(w, front.object(), "front", {150, 120, 200, 100}, frontClicks);

    // This point is inside all three buttons.
    w.tap({160, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(lowerSibling, 0);
    EXPECT_EQ(backClicks, 0);

    w.tap({110, 110});  // outside "front", inside "lower"
    EXPECT_EQ(lowerSibling, 1);
    EXPECT_EQ(backClicks, 0);

    // Takes effect without rebuilding the scene: 10 now beats the front canvas's 5.
    back.sortingOrder = 10;
    w.tap({160, 150});
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 1);
}

TEST(UiPointer, PressTintsAndReleaseOutsideDoesNotClick) {
    TestWorld w;
    UiSystem& ui = addUi(w);
    Canvas& canvas = makeCanvas(w, "Canvas", 0);
    int clicks = 0;
    UiButton& button = makeButton(w, canvas.object(), "button", {0, 0, 100, 100}, clicks);

    // Press and release come in separate frames here, so that the pressed colour can be seen in
    // the list between them.
    w.touchDown({50, 50});
    w.runFrames(1);
    ASSERT_NE(commandAt(ui, {0, 0, 100, 100}), nullptr);
    EXPECT_EQ(commandAt(ui, {0, 0, 100, 100})->color, button.pressedColor);
    w.touchUp({300, 300});
    w.runFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(commandAt(ui, {0, 0, 100, 100})->color, button.normalColor);

    button.interactable = false;
    w.tap({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(commandAt(ui, {0, 0, 100, 100})->color, button.disabledColor);
}

TEST(UiPointer, SwitchedOffReceiverMakesItsCanvasDeaf) {
    TestWorld w;
    addUi(w);
    Canvas& back = makeCanvas(w, "Back Canvas", 0);
    Canvas& front = makeCanvas(w, "Front Canvas", 1);
    int backClicks = 0, frontClicks = 0;
    makeButton(w, back.object(), "back", {0, 0, 200, 200}, backClicks);
    makeButton(w, front.object(), "front", {0, 0, 200, 200}, frontClicks);

    auto* receiver = front.object().getComponent<UiInputReceiver>();
    receiver->setEnabled(false);
    w.tap({50, 50});
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 1);  // the touch goes through the deaf canvas

    back.object().getComponent<UiInputReceiver>()->setEnabled(false);
    w.tap({50, 50});
    // With both receivers off the sum stays at 1, the click counted before.
    EXPECT_EQ(frontClicks + backClicks, 1);

    receiver->setEnabled(true);
    w.tap({50, 50});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
}

TEST(UiPointer, WithoutACurrentDispatcherNoCanvasHears) {
    TestWorld w;
    addUi(w, false);
    Canvas& canvas = makeCanvas(w, "Canvas", 0);
    int clicks = 0;
    makeButton(w, canvas.object(), "button", {0, 0, 200, 200}, clicks);
    w.tap({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(UiInputDispatcher::current(w.world()), nullptr);

    SceneObject& events = w->createObject("EventSystem");
    events.addComponent<UiInputDispatcher>();
    w.tap({50, 50});
    EXPECT_EQ(clicks, 1);
    // An inactive dispatcher counts the same as none.
    events.setActive(false);
    w.tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST(UiPointer, AnImageInFrontBlocksTheButtonBehindIt) {
    TestWorld w;
    addUi(w);
    Canvas& canvas = makeCanvas(w, "Canvas", 0);
    int clicks = 0;
    makeButton(w, canvas.object(), "button", {0, 0, 200, 200}, clicks);
    // Created after the button, so it lies in front, and it takes in the tapped point.
    SceneObject& cover = makeBox(w, canvas.object(), "cover", {0, 0, 540, 960});
    UiImage& image = cover.addComponent<UiImage>();
    w.tap({50, 50});
    EXPECT_EQ(clicks, 0);
    image.raycastTarget = false;
    w.tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST(UiPointer, ButtonTextChildPassesTheClickToItsButton) {
    TestWorld w;
    addUi(w);
    Canvas& canvas = makeCanvas(w, "Canvas", 0);
    int clicks = 0;
    UiButton& button = makeButton(w, canvas.object(), "button", {0, 0, 200, 100}, clicks);
    // With no RectTransform the label fills the button and lies in front of it, so the tap meets
    // the label first.
    w->createObject("label", &button.object()).addComponent<UiImage>();
    w.tap({20, 20});
    EXPECT_EQ(clicks, 1);
}

TEST(UiPointer, FollowsTheFirstFingerOnly) {
    TestWorld w;
    addUi(w);
    Canvas& canvas = makeCanvas(w, "Canvas", 0);
    int left = 0, right = 0;
    makeButton(w, canvas.object(), "left", {0, 0, 200, 200}, left);
    makeButton(w, canvas.object(), "right", {300, 0, 200, 200}, right);
    w.touchDown({50, 50}, 0);
    w.runFrames(1);
    // The second finger presses and lifts while the first is still down, so it is ignored even
    // though its whole tap is on a button.
    w.touchDown({350, 50}, 1);
    w.runFrames(1);
    w.touchUp({350, 50}, 1);
    w.runFrames(1);
    EXPECT_EQ(right, 0);
    w.touchUp({50, 50}, 0);
    w.runFrames(1);
    EXPECT_EQ(left, 1);
}

TEST(UiPointer, SuspendedWorldTakesNoClicks) {
    TestWorld w;
    addUi(w);
    Canvas& canvas = makeCanvas(w, "Canvas", 0);
    int clicks = 0;
    makeButton(w, canvas.object(), "button", {0, 0, 200, 200}, clicks);
    w->setSuspended(true);
    w.tap({50, 50});
    EXPECT_EQ(clicks, 0);
    w->setSuspended(false);
    w.tap({50, 50});
    // 1 and not 2: the tap made during suspension is not delivered late.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vx::test
