#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

namespace vx::test {
namespace {

TEST(UiOverlay, CanvasesInFrontOfTheGuiAreDrawnInTheirOwnListAndStillTakeTouches) {
    TestWorld w;
    UiSystem& ui = addUi(w);
    Canvas& back = makeCanvas(w, "HUD", 0);
    Canvas& front = makeCanvas(w, "Dialog", 1);
    front.inFrontOfGui = true;
    int backClicks = 0, frontClicks = 0;
    makeButton(w, back.object(), "under", {0, 0, 100, 100}, backClicks);
    makeButton(w, front.object(), "over", {0, 0, 100, 100}, frontClicks);
    w.runFrames(1);
    ASSERT_EQ(ui.displayList().size(), 1u);
    ASSERT_EQ(ui.overlayList().size(), 1u);
    EXPECT_EQ(ui.overlayList()[0].rect, (Rect{0, 0, 100, 100}));
    w.tap({50, 50});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    front.inFrontOfGui = false;
    w.runFrames(1);
    EXPECT_EQ(ui.displayList().size(), 2u);
    EXPECT_TRUE(ui.overlayList().empty());
}

}  // namespace
}  // namespace vx::test
