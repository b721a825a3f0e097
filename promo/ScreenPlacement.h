#pragma once
// Where the framework's icons and dialogs sit on the screen and how large they are: nine
// position flags with five margins (the last set flag in reading order wins), and the size
// classes by the screen's physical diagonal, so that a picture has about the same size in
// millimetres on a phone and on a tablet.
#include <cstdint>

#include "engine/math/Math.h"

namespace vx {

class World;

// The position settings a component carries as its own public fields.
struct ScreenPlacement {
    bool LeftTop = false, MiddleTop = false, RightTop = false;
    bool LeftMiddle = false, Middle = false, RightMiddle = false;
    bool LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int32_t marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
};

// How the middle row places its top edge.
enum class MiddleRow {
    Centred,           // H/2 - (height/2)·P
    ShiftedByMargins,  // below the middle by the top margin, else above it by the bottom margin
};

// The top-left corner of a `width` x `height` box (in picture units, drawn P times larger) on a
// W x H screen. Without a set flag the corner is (0, 0).
Vec2 placeCorner(const ScreenPlacement& p, float W, float H, float P, float width, float height, MiddleRow middle);

// The screen diagonal in millimetres; a platform that reports no dpi counts as 300 dpi.
float screenDiagonalMm(float width, float height, float dpi);
float screenDiagonalMm(World& world);

// What an icon's edge is divided by on a screen of this diagonal (larger screens, smaller art).
float iconSizeDivisor(float diagonalMm);
// The same for the quit menu's and the social dialog's picture; the social dialog has no
// class for screens between 200 and 250 mm.
float dialogSizeDivisor(float diagonalMm, bool has200Class);

// True in the Windows or macOS editor with the flag set: there the screen-size scaling is skipped.
bool simulatesPhone(World& world, bool SimulatePhoneInEditor);

}  // namespace vx
