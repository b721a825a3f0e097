#pragma once
// Scales a canvas's units to screen pixels. With ScaleWithScreenSize the canvas is laid out
// for referenceResolution and scaled by the screen's width ratio (match 0), height ratio
// (match 1) or a geometric blend of both in between.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vx {

enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    UiScaleMode scaleMode = UiScaleMode::ConstantPixelSize;
    float scaleFactor = 1;                  // ConstantPixelSize
    Vec2 referenceResolution{800, 600};     // ScaleWithScreenSize
    float matchWidthOrHeight = 0;           // 0 = width, 1 = height

    float scaleFor(int screenWidth, int screenHeight) const;
};

}  // namespace vx
