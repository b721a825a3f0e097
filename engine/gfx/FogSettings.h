#pragma once
// Distance fog as the renderer draws it. A scene's RenderSettings (engine/render) hold one; the
// render system copies it into each frame's scene display list.
#include "engine/math/Math.h"

namespace vx {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;        // exponential modes
    float fogStartDistance = 0;      // linear mode
    float fogEndDistance = 300;      // linear mode
};

}  // namespace vx
