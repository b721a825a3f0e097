/*
 * Checks the arithmetic that puts an icon on the screen: the corner chosen by nine position flags
 * and their margins, the divisor that shrinks icons on larger screens, and the physical diagonal
 * in millimetres. Sizes and margins are given in units and multiplied by the proportion P, while
 * the screen size and the resulting corner are in pixels.
 */
#include "promo/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

// A 1000 x 2000 screen, P = 2, a 50-unit icon, margins overall 4, left 1, right 2, top 3, bottom 5.
TEST(ScreenPlacement, EachOfTheNineFlagsPlacesTheCornerByItsRule) {
    using Flag = bool ScreenPlacement::*;
    struct Case {
        Flag flag;
        Vec2 centred;  // middle row centred
        float shiftedY;  // middle row shifted by the top margin
    };
    // Left is (4 + 1) * 2 = 10, top (4 + 3) * 2 = 14, right 1000 - (50 + 4 + 2) * 2 = 888 and
    // bottom 2000 - (50 + 4 + 5) * 2 = 1882. The centred middle row is (2000 - 100) / 2 = 950; the
    // shifted one is 1000 + (25 + 3) * 2 = 1056, where the overall margin plays no part and the
    // top margin goes before the bottom one.
    const Case cases[] = {
        {&ScreenPlacement::LeftTop, {10, 14}, 14},
        {&ScreenPlacement::MiddleTop, {450, 14}, 14},
        {&ScreenPlacement::RightTop, {888, 14}, 14},
        {&ScreenPlacement::LeftMiddle, {10, 950}, 1056},
        {&ScreenPlacement::Middle, {450, 950}, 1056},
        {&ScreenPlacement::RightMiddle, {888, 950}, 1056},
        {&ScreenPlacement::LeftBottom, {10, 1882}, 1882},
        {&ScreenPlacement::MiddleBottom, {450, 1882}, 1882},
        {&ScreenPlacement::RightBottom, {888, 1882}, 1882},
    };
    for (const Case& c : cases) {
        ScreenPlacement p;
        p.marginOverall = 4, p.marginLeft = 1, p.marginRight = 2, p.marginTop = 3, p.marginBottom = 5;
        // Sets one flag through the member pointer, on a placement built anew for each case so
        // that no earlier flag remains.
        p.*c.flag = true;
        EXPECT_EQ(placeCorner(p, 1000, 2000, 2, 50, 50, MiddleRow::Centred), c.centred);
        EXPECT_EQ(placeCorner(p, 1000, 2000, 2, 50, 50, MiddleRow::ShiftedByMargins).y, c.shiftedY);
    }
}

TEST(ScreenPlacement, TheLastSetFlagWinsAndTheMiddleRowFallsBackToTheBottomMargin) {
    ScreenPlacement p;
    p.LeftTop = p.RightBottom = true;
    EXPECT_EQ(placeCorner(p, 1000, 2000, 2, 50, 50, MiddleRow::Centred), (Vec2{1000 - 100, 2000 - 100}));
    ScreenPlacement bottom;
    bottom.Middle = true;
    bottom.marginBottom = 5;
    // With no top margin, the bottom margin lifts the icon from the middle instead: 1000 - 60 =
    // 940.
    EXPECT_EQ(placeCorner(bottom, 1000, 2000, 2, 50, 50, MiddleRow::ShiftedByMargins).y, 1000 - (25 + 5) * 2);
    EXPECT_EQ(placeCorner(ScreenPlacement{}, 1000, 2000, 2, 50, 50, MiddleRow::Centred), (Vec2{0, 0}));
}

TEST(ScreenPlacement, IconsShrinkByTheScreensPhysicalDiagonal) {
    struct Case {
        float diagonalMm;
        float divisor;
    };
    for (const Case c : {Case{100, 1}, Case{201, 1.5f}, Case{251, 1.7f}, Case{301, 1.8f}, Case{401, 1.9f},
                         Case{501, 2}, Case{601, 2.1f}, Case{801, 2.3f}})
        EXPECT_FLOAT_EQ(iconSizeDivisor(c.diagonalMm), c.divisor) << c.diagonalMm;
    // 1080 x 1920 at 0 dpi counts as 300 dpi: 3.6 x 6.4 inches.
    EXPECT_NEAR(screenDiagonalMm(1080, 1920, 0), 25.4f * std::sqrt(3.6f * 3.6f + 6.4f * 6.4f), 0.01f);
}

}  // namespace
}  // namespace vx::test
