/*
 * Checks what images put in the display list: the part of the rectangle and texture that a partial
 * fill leaves, and which objects draw at all. Each test builds a canvas in a test world, sets the
 * image's fields, runs a frame and reads the resulting commands. Straight fills are compared as
 * exact rectangles, while the radial fill is checked by asking whether chosen points are covered,
 * so the way it is cut into commands stays open.
 */
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/UiRawImage.h"
#include "tests/engine/ui/UiTestScene.h"

namespace vx::test {
namespace {

struct FillCase {
    UiFillMethod method;
    UiFillOrigin origin;
    float amount;
    Rect rect;  // of a 200 x 100 image at (100, 200)
    Rect uv;
};

// Handles the two straight methods only; add a branch before giving the suite a radial case.
const char* methodName(UiFillMethod m) { return m == UiFillMethod::Horizontal ? "Horizontal" : "Vertical"; }

const char* originName(UiFillOrigin o) {
    switch (o) {
    case UiFillOrigin::Left: return "Left";
    case UiFillOrigin::Right: return "Right";
    case UiFillOrigin::Bottom: return "Bottom";
    case UiFillOrigin::Top: return "Top";
    }
    return "?";
}

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << methodName(c.method) << " from " << originName(c.origin) << ", amount " << c.amount;
}

std::string fillName(const ::testing::TestParamInfo<FillCase>& info) {
    const FillCase& c = info.param;
    return std::string(methodName(c.method)) + "From" + originName(c.origin) + "Percent" +
           std::to_string(static_cast<int>(c.amount * 100 + 0.5f));
}

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, ShowsInTheCommandsRectAndUv) {
    const FillCase& c = GetParam();
    TestWorld w;
    UiSystem& ui = addUi(w);
    Canvas& canvas = makeCanvas(w, "HUD", 0);
    UiImage& image = makeBox(w, canvas.object(), "bar", {100, 200, 200, 100}).addComponent<UiImage>();
    image.texture = std::make_shared<Texture>(4, 4);
    image.type = UiImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    w.runFrames(1);
    ASSERT_EQ(ui.displayList().size(), 1u);
    const GuiCommand& cmd = ui.displayList()[0];
    EXPECT_EQ(cmd.kind, GuiCommandKind::Texture);
    EXPECT_EQ(cmd.texture, image.texture);
    EXPECT_EQ(cmd.rect, c.rect);
    EXPECT_EQ(cmd.uv, c.uv);
}

// A quarter filled from the right keeps 50 of 200 pixels, starting at 100 + 150 = 250, and the
// last quarter of the texture, u from 0.75. Screen y grows downwards and v upwards, so the bottom
// half has y 250 but v 0. An amount of 1.5 is clamped to 1.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(
        FillCase{UiFillMethod::Horizontal, UiFillOrigin::Left, 0.25f, {100, 200, 50, 100}, {0, 0, 0.25f, 1}},
        FillCase{UiFillMethod::Horizontal, UiFillOrigin::Right, 0.25f, {250, 200, 50, 100}, {0.75f, 0, 0.25f, 1}},
        FillCase{UiFillMethod::Vertical, UiFillOrigin::Bottom, 0.5f, {100, 250, 200, 50}, {0, 0, 1, 0.5f}},
        FillCase{UiFillMethod::Vertical, UiFillOrigin::Top, 0.5f, {100, 200, 200, 50}, {0, 0.5f, 1, 0.5f}},
        FillCase{UiFillMethod::Horizontal, UiFillOrigin::Left, 1.5f, {100, 200, 200, 100}, {0, 0, 1, 1}}),
    fillName);

// A radial fill covers the clockwise sector from the top: probed at the middle of each
// quarter (1:30, 4:30, 7:30, 10:30 on a clock face) for three amounts.
TEST(UiImage, RadialFillCoversTheClockwiseSectorFromTheTop) {
    TestWorld w;
    UiSystem& ui = addUi(w);
    Canvas& canvas = makeCanvas(w, "HUD", 0);
    UiImage& ring = makeBox(w, canvas.object(), "ring", {100, 200, 200, 200}).addComponent<UiImage>();
    ring.texture = std::make_shared<Texture>(4, 4);
    ring.type = UiImageType::Filled;
    ring.fillMethod = UiFillMethod::Radial360;
    // Each point lies 35 pixels across and 35 up or down from the centre at (200, 300), so it is
    // on a diagonal, well away from the quarter boundaries.
    const Vec2 probes[] = {{235, 265}, {235, 335}, {165, 335}, {165, 265}};
    auto covered = [&](Vec2 p) {
        for (const GuiCommand& c : ui.displayList()) {
            const bool inClip = p.x >= c.clip.x && p.x <= c.clip.x + c.clip.width && p.y >= c.clip.y &&
                                p.y <= c.clip.y + c.clip.height;
            // The rectangle is given before the command's matrix is applied and the clip after it,
            // so the point is taken back through the matrix for the rectangle only.
            const Vec2 q = c.matrix.inverse().apply(p);
            const bool inRect = q.x >= c.rect.x && q.x <= c.rect.x + c.rect.width && q.y >= c.rect.y &&
                                q.y <= c.rect.y + c.rect.height;
            if (inClip && inRect) return true;
        }
        return false;
    };
    // The probes sit at 45, 135, 225 and 315 degrees. An amount of 0.3 reaches 108 degrees and
    // takes in the first, 0.6 reaches 216 and takes two, 0.9 reaches 324 and takes all four.
    const struct {
        float amount;
        bool quarters[4];
    } cases[] = {{0.3f, {true, false, false, false}}, {0.6f, {true, true, false, false}}, {0.9f, {true, true, true, true}}};
    for (const auto& c : cases) {
        ring.fillAmount = c.amount;
        w.runFrames(1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(covered(probes[i]), c.quarters[i]) << c.amount << " quarter " << i;
    }
}

TEST(UiImage, EmptyFillDrawsNothingAndInactivePanelsHideTheirTree) {
    TestWorld w;
    UiSystem& ui = addUi(w);
    Canvas& canvas = makeCanvas(w, "HUD", 0);
    SceneObject& panel = makeBox(w, canvas.object(), "panel", {0, 0, 540, 960});
    UiImage& bar = makeBox(w, panel, "bar", {0, 0, 100, 10}).addComponent<UiImage>();
    bar.type = UiImageType::Filled;
    bar.fillAmount = 0;
    UiRawImage& raw = makeBox(w, panel, "scorePlane", {10, 20, 30, 40}).addComponent<UiRawImage>();
    raw.uvRect = {0.5f, 0, 0.5f, 1};
    raw.color = {1, 0, 0, 1};
    w.runFrames(1);
    // The bar with amount 0 gives no command, so the one left is the raw image.
    ASSERT_EQ(ui.displayList().size(), 1u);
    EXPECT_EQ(ui.displayList()[0].uv, raw.uvRect);
    EXPECT_EQ(ui.displayList()[0].color, raw.color);

    w->find("panel")->setActive(false);
    w.runFrames(1);
    EXPECT_TRUE(ui.displayList().empty());
}

}  // namespace
}  // namespace vx::test
