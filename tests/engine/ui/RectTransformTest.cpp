/*
 * Checks that anchored rectangles come out at the right screen position on two screen sizes, with
 * and without a canvas scaler. Each parameter set gives the screen and the four rectangles
 * expected on it; the test body builds one small tree, runs a frame, lays it out and compares. A
 * separate test calls the scale calculation directly, with no world. Rectangles have their origin
 * at the top left, with y growing downwards.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestScene.h"

namespace vx::test {
namespace {

void expectRect(Rect expected, Rect actual, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, 0.01f) << what;
    EXPECT_NEAR(expected.y, actual.y, 0.01f) << what;
    EXPECT_NEAR(expected.width, actual.width, 0.01f) << what;
    EXPECT_NEAR(expected.height, actual.height, 0.01f) << what;
}

struct LayoutCase {
    int screenWidth, screenHeight;
    bool scaleWithScreen;  // reference 540 x 960, matching the width
    Rect stretched;        // insets 10, 20, 30, 40
    Rect topRight;         // 200 x 50, 10 in from the top-right corner
    Rect bottomLeft;       // 100 x 40, 10 in from the bottom-left corner
    Rect centred;          // 60 x 30 at the centre of the stretched box
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.screenWidth << "x" << c.screenHeight << (c.scaleWithScreen ? " scaled with the screen" : " unscaled");
}

// Test names have to be unique and made of letters, digits and underscores, so the suffix is what
// separates the two 1080 x 1920 cases.
std::string layoutName(const ::testing::TestParamInfo<LayoutCase>& info) {
    const LayoutCase& c = info.param;
    return "Screen" + std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) +
           (c.scaleWithScreen ? "Scaled" : "Unscaled");
}

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, AnchorsGiveScreenRects) {
    const LayoutCase& c = GetParam();
    TestWorld w({.screenWidth = c.screenWidth, .screenHeight = c.screenHeight});
    UiSystem& ui = addUi(w);
    Canvas& canvas = makeCanvas(w, "HUD", 0);
    if (c.scaleWithScreen) {
        auto& scaler = canvas.object().addComponent<CanvasScaler>();
        scaler.scaleMode = UiScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {540, 960};
        scaler.matchWidthOrHeight = 0;
    }
    SceneObject& stretched = w->createObject("panel", &canvas.object());
    stretched.addComponent<RectTransform>().setStretch(10, 20, 30, 40);
    SceneObject& topRight = w->createObject("topRight", &canvas.object());
    // The offset runs from the chosen corner with y down, so moving in from the right takes a
    // negative x: 540 - 10 - 200 puts the left edge at 330.
    topRight.addComponent<RectTransform>().setPinned({1, 0}, {-10, 10}, {200, 50});
    SceneObject& bottomLeft = w->createObject("bottomLeft", &canvas.object());
    bottomLeft.addComponent<RectTransform>().setPinned({0, 1}, {10, -10}, {100, 40});
    SceneObject& centred = w->createObject("centred", &stretched);
    auto& centredRt = centred.addComponent<RectTransform>();
    // The anchors are left at their defaults, which centre the box in its parent: on the 540 x 960
    // screen x is 10 + (500 - 60) / 2 = 230.
    centredRt.sizeDelta = {60, 30};
    // Without a RectTransform an object fills its parent.
    w->createObject("plain", &stretched).addComponent<UiImage>();

    w.runFrames(1);
    ui.layout(w.world());
    expectRect(c.stretched, stretched.getComponent<RectTransform>()->screenRect(), "stretched");
    expectRect(c.topRight, topRight.getComponent<RectTransform>()->screenRect(), "top right");
    expectRect(c.bottomLeft, bottomLeft.getComponent<RectTransform>()->screenRect(), "bottom left");
    expectRect(c.centred, centredRt.screenRect(), "centred");
    ASSERT_EQ(ui.displayList().size(), 1u);
    expectRect(c.stretched, ui.displayList()[0].rect, "plain");
}

// In the scaled case 1080 / 540 gives a factor of 2, so each rectangle is twice the one for 540 x
// 960.
INSTANTIATE_TEST_SUITE_P(
    TwoScreens, RectLayout,
    ::testing::Values(
        LayoutCase{540, 960, false, {10, 20, 500, 900}, {330, 10, 200, 50}, {10, 910, 100, 40}, {230, 455, 60, 30}},
        LayoutCase{1080, 1920, false, {10, 20, 1040, 1860}, {870, 10, 200, 50}, {10, 1870, 100, 40},
                   {500, 935, 60, 30}},
        LayoutCase{1080, 1920, true, {20, 40, 1000, 1800}, {660, 20, 400, 100}, {20, 1820, 200, 80},
                   {460, 910, 120, 60}}),
    layoutName);

TEST(CanvasScaler, BlendsWidthAndHeightRatios) {
    CanvasScaler s;
    s.scaleMode = UiScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1000, 1000};
    s.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(s.scaleFor(2000, 500), 2.0f);
    s.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(s.scaleFor(2000, 500), 0.5f);
    // The halfway blend of 2 and 0.5 is 1, the geometric mean; a plain average would give 1.25.
    s.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(s.scaleFor(2000, 500), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace vx::test
