/*
 * Empties a frame's draw list and totals what it would draw.
 */
#include "engine/gfx/SceneDrawList.h"

namespace vx {

void SceneDrawList::clear() {
    hasCamera = false;
    lights.clear();
    items.clear();
    instanceMatrices.clear();
}

RenderStats SceneDrawList::stats() const {
    RenderStats s;
    if (!hasCamera) return s;
    for (const DrawItem& item : items) {
        s.drawCalls += 1;
        s.instances += static_cast<int>(item.instanceCount);
        // Widened before multiplying, so that many instances of a large mesh do not overflow int.
        s.triangles += static_cast<int64_t>(item.mesh->triangleCount(item.subMesh)) * item.instanceCount;
    }
    return s;
}

}  // namespace vx
