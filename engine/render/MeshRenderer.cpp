/*
 * Looks the mesh up through the object's filter on each call, returning a shared null pointer
 * without one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"

namespace vx {

const MeshPtr& MeshRenderer::drawnMesh() const {
    static const MeshPtr kNone;
    const MeshFilter* filter = object().getComponent<MeshFilter>();
    return filter ? filter->mesh : kNone;
}

}  // namespace vx
