/*
 * Checks that a canvas marked to lie over the GUI comes last in the display list and gets touches
 * before the canvas behind it.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

namespace vx::test {
namespace {

TEST(UiOverlay, ACanvasOverTheGuiIsDrawnLastAndStillTakesTouchesFirst) {
    TestWorld w;
    UiSystem& ui = addUi(w);
    Canvas& back = makeCanvas(w, "HUD", 0);
    Canvas& front = makeCanvas(w, "Dialog", 1);
    front.overGui = true;
    int backClicks = 0, frontClicks = 0;
    makeButton(w, back.object(), "under", {0, 0, 100, 100}, backClicks);
    makeButton(w, front.object(), "over", {0, 0, 50, 100}, frontClicks);
    w.runFrames(1);
    ASSERT_EQ(ui.displayList().size(), 2u);
    EXPECT_EQ(ui.displayList()[1].rect, (Rect{0, 0, 50, 100}));
    w.tap({25, 50});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // Only the wider back button reaches x 75, so this tap passes the front canvas.
    w.tap({75, 50});
    EXPECT_EQ(backClicks, 1);
}

}  // namespace
}  // namespace vx::test
