/*
 * Checks the immediate-mode GUI through components that issue their controls in onGui() as frames
 * run in a small test world. ButtonPanel counts the clicks it is given, so the tests can tell
 * which of several overlapping buttons took a tap. Other tests read the queued commands to check
 * depth order, rotation and clipping, or call the picture fitting directly.
 */
#include <gtest/gtest.h>

#include "engine/gui/Gui.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// A component that draws one button per frame and counts its clicks.
class ButtonPanel : public Component {
public:
    Rect rect;
    int depth = 0;
    float alpha = 1;
    std::string caption = "ok";
    int clicks = 0;
    void onGui() override {
        auto& gui = world().gui();
        // depth and color belong to the shared gui object, so each panel sets both before its
        // button rather than take what another panel left.
        gui.depth = depth;
        gui.color = {1, 1, 1, alpha};
        if (gui.button(rect, caption)) ++clicks;
    }
};

ButtonPanel& panel(TestWorld& w, const char* name, Rect r, int depth) {
    auto& p = w->createObject(name).addComponent<ButtonPanel>();
    p.rect = r;
    p.depth = depth;
    p.caption = name;
    return p;
}

TEST(Gui, FrontMostOverlappingButtonAloneTakesTheClick) {
    TestWorld w;
    auto& back = panel(w, "back", {0, 0, 200, 200}, 5);
    auto& front = panel(w, "front", {50, 50, 100, 100}, -3);
    w.runFrames(2);
    w.tap({100, 100});
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);
    w.tap({10, 10});  // only the back one is there
    EXPECT_EQ(back.clicks, 1);
    EXPECT_EQ(front.clicks, 1);
}

TEST(Gui, LowerDepthDrawsInFront) {
    TestWorld w;
    panel(w, "back", {0, 0, 200, 200}, 5);
    panel(w, "front", {50, 50, 100, 100}, -3);
    w.runFrames(3);
    std::vector<const GuiCommand*> order;
    w.gui().sortedForDrawing(order);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back()->depth, -3);  // drawn last, so on top
    EXPECT_EQ(order.front()->depth, 5);
}

TEST(Gui, TransparentButtonStillClicksAndReleaseOutsideDoesNot) {
    TestWorld w;
    auto& invisible = panel(w, "try again", {0, 0, 540, 960}, 0);
    invisible.alpha = 0;
    w.runFrames(2);
    w.tap({270, 480});
    EXPECT_EQ(invisible.clicks, 1);

    auto& small = panel(w, "small", {0, 0, 50, 50}, -1);
    w.runFrames(1);
    // A click needs the finger to lift over the button where it went down. Each step gets its own
    // frame so that the button sees the press, the move and the release in turn.
    w.touchDown({10, 10});
    w.runFrames(1);
    w.touchMove({300, 300});
    w.runFrames(1);
    w.touchUp({300, 300});
    w.runFrames(1);
    EXPECT_EQ(small.clicks, 0);
}

class RotatedBox : public Component {
public:
    void onGui() override {
        auto& gui = world().gui();
        gui.rotateAroundPivot(90, {100, 100});
        gui.box({100, 50, 40, 10});
        // Clears the turn so that it doesn't reach the label.
        gui.matrix = {};
        gui.beginGroup({20, 30, 50, 50});
        gui.label({5, 5, 100, 20}, "clipped");
        gui.endGroup();
    }
};

TEST(Gui, RotationAboutAPivotAndGroupClipping) {
    TestWorld w;
    w->createObject("r").addComponent<RotatedBox>();
    w.runFrames(2);
    const GuiCommand& box = w.gui()[0];
    // (140, 50) is 50 px above and 40 px right of the pivot; a quarter turn clockwise on a
    // y-down screen takes it to 50 px right, 40 px below.
    Vec2 corner = box.matrix.apply({box.rect.xMax(), box.rect.y});
    EXPECT_NEAR(corner.x, 150, 1e-3);
    EXPECT_NEAR(corner.y, 140, 1e-3);
    auto texts = w.guiTexts("clipped");
    ASSERT_EQ(texts.size(), 1u);
    // The group shifts the label to (20 + 5, 30 + 5) but leaves its size of 100 x 20 alone; only
    // the clip holds it to the group's rectangle.
    EXPECT_EQ(texts[0]->rect, (Rect{25, 35, 100, 20}));
    EXPECT_EQ(texts[0]->clip, (Rect{20, 30, 50, 50}));
}

TEST(Gui, ScaleModeRectangles) {
    struct Case {
        ScaleMode mode;
        Rect rect, uv;
    };
    // A 200 x 100 picture into a 100 x 100 rectangle.
    std::vector<Case> cases = {
        {ScaleMode::StretchToFill, {0, 0, 100, 100}, {0, 0, 1, 1}},
        {ScaleMode::ScaleToFit, {0, 25, 100, 50}, {0, 0, 1, 1}},
        {ScaleMode::ScaleAndCrop, {0, 0, 100, 100}, {0.25f, 0, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        Rect r, uv;
        // The picture's aspect is 2. Fitting gives a height of 100 / 2 = 50 and a top of (100 -
        // 50) / 2 = 25; cropping keeps half the width, so u starts at (1 - 0.5) / 2 = 0.25.
        Gui::fitTexture({0, 0, 100, 100}, 2.0f, c.mode, r, uv);
        EXPECT_EQ(r, c.rect) << static_cast<int>(c.mode);
        EXPECT_EQ(uv, c.uv) << static_cast<int>(c.mode);
    }
}

}  // namespace
}  // namespace vx::test
