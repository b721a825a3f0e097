#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace vx {

float CanvasScaler::scaleFor(int screenWidth, int screenHeight) const {
    if (scaleMode == UiScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    // Blending the logarithms keeps a 2x wider and 2x lower screen at scale 1 for match 0.5.
    float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    return std::exp2(lerp(logWidth, logHeight, clamp01(matchWidthOrHeight)));
}

}  // namespace vx
