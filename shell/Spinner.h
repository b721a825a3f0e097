#pragma once
// The framework's spinner as the loading screens draw it: it turns 30 degrees every tenth of
// a second of real time (rotAngle and savedTime belong to the component that draws it).
#include "engine/gui/Gui.h"
#include "engine/render/Texture.h"

namespace vx {

inline void turnSpinner(float& rotAngle, float& savedTime, float realtimeNow) {
    if (realtimeNow <= savedTime) return;
    rotAngle += 30;
    if (rotAngle >= 360) rotAngle = 0;
    savedTime = realtimeNow + 0.1f;
}

// `image` in `rect`, turned by `degrees` about `pivot`; the GUI's transform is left as it was.
inline void drawTurned(Gui& gui, Rect rect, const TexturePtr& image, float degrees, Vec2 pivot) {
    const Affine2 saved = gui.matrix;
    gui.rotateAroundPivot(degrees, pivot);
    gui.drawTexture(rect, image);
    gui.matrix = saved;
}

}  // namespace vx
