/*
 * Turns position flags, margins and screen measures into corners and size classes, keeping no
 * state between calls. placeCorner walks a table of nine cells and gets the two coordinates of
 * each set cell from columnX and rowY. Sizes and margins come in picture units and are multiplied
 * by P, while W and H are already screen pixels. Separately, screenDiagonalMm yields the
 * millimetres from which the two divisor functions choose a class.
 */
#include "promo/ScreenPlacement.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace vx {

namespace {

enum class Column { Left, Middle, Right };
enum class Row { Top, Middle, Bottom };

struct Cell {
    bool set;
    Column column;
    Row row;
};

// Margins count only in the outer columns; the middle one ignores them. With W = 1080, P = 2,
// width = 20, marginOverall = 5 and marginRight = 3, Right gives 1080 - 2 * 28 = 1024.
float columnX(Column c, const ScreenPlacement& p, float W, float P, float width) {
    switch (c) {
    case Column::Left: return P * static_cast<float>(p.marginOverall + p.marginLeft);
    case Column::Middle: return W / 2 - (width / 2) * P;
    case Column::Right: return W - P * (width + static_cast<float>(p.marginOverall + p.marginRight));
    }
    return 0;
}

float rowY(Row r, const ScreenPlacement& p, float H, float P, float height, MiddleRow middle) {
    const float mT = static_cast<float>(p.marginTop), mB = static_cast<float>(p.marginBottom);
    switch (r) {
    case Row::Top: return P * static_cast<float>(p.marginOverall + p.marginTop);
    case Row::Bottom: return H - P * (height + static_cast<float>(p.marginOverall + p.marginBottom));
    case Row::Middle:
        // The top margin wins when both are set, and marginOverall plays no part in this row. With
        // H = 1000, P = 2 and height = 20, a top margin of 5 gives 530, a bottom margin of 5 gives
        // 470, and no margin gives 480.
        if (middle == MiddleRow::ShiftedByMargins) {
            if (mT > 0) return H / 2 + (height / 2 + mT) * P;
            if (mB > 0) return H / 2 - (height / 2 + mB) * P;
        }
        return H / 2 - (height / 2) * P;
    }
    return 0;
}

}  // namespace

Vec2 placeCorner(const ScreenPlacement& p, float W, float H, float P, float width, float height, MiddleRow middle) {
    const Cell cells[] = {
        {p.LeftTop, Column::Left, Row::Top},         {p.MiddleTop, Column::Middle, Row::Top},
        {p.RightTop, Column::Right, Row::Top},       {p.LeftMiddle, Column::Left, Row::Middle},
        {p.Middle, Column::Middle, Row::Middle},     {p.RightMiddle, Column::Right, Row::Middle},
        {p.LeftBottom, Column::Left, Row::Bottom},   {p.MiddleBottom, Column::Middle, Row::Bottom},
        {p.RightBottom, Column::Right, Row::Bottom},
    };
    Vec2 corner{0, 0};
    // The loop runs on after a match, so a later set cell overwrites an earlier one: LeftTop and
    // RightBottom together give RightBottom.
    for (const Cell& c : cells)
        if (c.set) corner = {columnX(c.column, p, W, P, width), rowY(c.row, p, H, P, height, middle)};
    return corner;
}

float screenDiagonalMm(float width, float height, float dpi) {
    constexpr float kInch = 25.4f;
    // Keeps the divisions below from dividing by zero. At 400 dpi, 1080 x 1920 pixels come to
    // about 140 mm; with dpi 0 they count as about 187 mm.
    if (dpi == 0) dpi = 300;
    const float w = width * kInch / dpi, h = height * kInch / dpi;
    return std::sqrt(w * w + h * h);
}

float screenDiagonalMm(World& world) {
    const Platform& p = world.platform();
    return screenDiagonalMm(static_cast<float>(p.screenWidth), static_cast<float>(p.screenHeight), p.dpi);
}

// The tests must stay in falling order, since the first match returns. Limits are exclusive: 250
// mm gives 1.5 and exactly 200 mm gives 1.
float iconSizeDivisor(float d) {
    if (d > 800) return 2.3f;
    if (d > 600) return 2.1f;
    if (d > 500) return 2;
    if (d > 400) return 1.9f;
    if (d > 300) return 1.8f;
    if (d > 250) return 1.7f;
    if (d > 200) return 1.5f;
    return 1;
}

float dialogSizeDivisor(float d, bool has200Class) {
    if (d > 800) return 2.5f;
    if (d > 600) return 2.2f;
    if (d > 500) return 2;
    if (d > 400) return 1.9f;
    if (d > 300) return 1.8f;
    if (d > 250) return 1.7f;
    // A 220 mm screen gets 1.5 with the flag and falls through to 1 without it.
    if (has200Class && d > 200) return 1.5f;
    return 1;
}

bool simulatesPhone(World& world, bool SimulatePhoneInEditor) {
    const RuntimePlatform r = world.platform().runtimePlatform;
    return SimulatePhoneInEditor && (r == RuntimePlatform::WindowsEditor || r == RuntimePlatform::OSXEditor);
}

}  // namespace vx
