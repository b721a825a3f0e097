#include "engine/ui/UiScrollView.h"

#include <gtest/gtest.h>

#include "engine/ui/UiScrollbar.h"
#include "engine/ui/UiVerticalLayout.h"
#include "tests/engine/ui/UiTestScene.h"

namespace vx::test {
namespace {

// A 200 x 100 viewport at (20, 40) over a list of ten 40-unit rows spaced 0 apart: the
// content is 400 high and can move 300. A 20 x 100 bar stands right of the viewport.
struct ScrollScene {
    explicit ScrollScene(TestWorld& w) : ui(addUi(w)) {
        Canvas& canvas = makeCanvas(w, "Social Canvas", 0);
        SceneObject& viewport = makeBox(w, canvas.object(), "viewport", {20, 40, 200, 100});
        view = &viewport.addComponent<UiScrollView>();
        SceneObject& list = w->createObject("content", &viewport);
        content = &list.addComponent<RectTransform>();
        content->anchorMin = {0, 0};
        content->anchorMax = {1, 0};
        content->pivot = {0.5f, 0};
        content->sizeDelta = {0, 0};
        view->content = ref(content);
        auto& layout = list.addComponent<UiVerticalLayout>();
        layout.fitHeight = true;
        for (int i = 0; i < 10; ++i) {
            SceneObject& row = w->createObject("row " + std::to_string(i), &list);
            row.addComponent<RectTransform>().sizeDelta = {0, 40};
            row.addComponent<UiImage>();
            row.addComponent<UiButton>().onClick.add([this, i] { clickedRow = i; });
        }
        SceneObject& barObject = makeBox(w, canvas.object(), "scrollbar", {220, 40, 20, 100});
        bar = &barObject.addComponent<UiScrollbar>();
        barObject.addComponent<UiImage>();
        SceneObject& handle = w->createObject("handle", &barObject);
        bar->handleRect = ref(handle.addComponent<RectTransform>());
        view->verticalScrollbar = ref(bar);
    }
    float rowTop(int i) const {
        return ui.displayList()[static_cast<size_t>(i)].rect.y;  // rows draw in order, before the bar
    }
    UiSystem& ui;
    UiScrollView* view = nullptr;
    RectTransform* content = nullptr;
    UiScrollbar* bar = nullptr;
    int clickedRow = -1;
};

TEST(UiScrollView, ScrollbarValueMovesTheList) {
    TestWorld w;
    ScrollScene s(w);
    struct Step {
        float value;
        float contentTop;  // screen pixels
    };
    for (Step step : {Step{0, 40}, Step{0.5f, -110}, Step{1, -260}}) {
        s.bar->setValue(step.value);
        w.runFrames(1);
        EXPECT_NEAR(s.content->screenRect().y, step.contentTop, 0.01f) << step.value;
        EXPECT_NEAR(s.rowTop(0), step.contentTop, 0.01f);
        EXPECT_NEAR(s.rowTop(9), step.contentTop + 360, 0.01f);
        // Rows are clipped to the viewport.
        EXPECT_EQ(s.ui.displayList()[0].clip, (Rect{20, 40, 200, 100}));
    }
    EXPECT_NEAR(s.view->scrollRange(), 300, 0.01f);
    EXPECT_NEAR(s.bar->size, 0.25f, 1e-5f);
    // The handle covers the bottom quarter of the bar at value 1.
    EXPECT_EQ(s.bar->handleRect->screenRect(), (Rect{220, 115, 20, 25}));
}

TEST(UiScrollView, DraggingTheContentScrollsWithoutClicking) {
    TestWorld w;
    ScrollScene s(w);
    w.runFrames(1);
    w.swipe({100, 130}, {100, 70}, 4);  // finger up by 60 pixels
    EXPECT_NEAR(s.bar->value(), 60.0f / 300.0f, 1e-4f);
    EXPECT_EQ(s.clickedRow, -1);

    // Rows still click when the finger stays put: the content now starts at 40 - 60 = -20,
    // so y = 73 lies in row 2.
    w.tap({100, 73});
    EXPECT_EQ(s.clickedRow, 2);
}

TEST(UiScrollView, PressingTheBarMovesTheValueToTheTouch) {
    TestWorld w;
    ScrollScene s(w);
    w.runFrames(1);
    w.tap({230, 139});  // bottom end of the bar
    EXPECT_FLOAT_EQ(s.bar->value(), 1.0f);
    w.tap({230, 90});   // the middle
    EXPECT_NEAR(s.bar->value(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace vx::test
