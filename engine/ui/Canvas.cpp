/*
 * Looks up the scaler and the ancestors afresh on each call, so nothing is cached when the scene
 * changes.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"

namespace vx {

float Canvas::scaleFactor(int screenWidth, int screenHeight) const {
    const CanvasScaler* scaler = object().getComponent<CanvasScaler>();
    return scaler ? scaler->scaleFor(screenWidth, screenHeight) : 1;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not count itself.
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

}  // namespace vx
