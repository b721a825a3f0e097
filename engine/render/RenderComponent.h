#pragma once
// The base of every component that puts geometry on screen (mesh renderer, skinned mesh
// renderer, particle system). It is drawn while it is enabled and its object is active in
// the hierarchy; sub-mesh i is drawn with materials[i] (the last one repeats when there are
// fewer materials than sub-meshes, a null entry skips that sub-mesh).
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"

namespace vx {

class Camera;

class RenderComponent : public Component {
public:
    // The shared materials, one per sub-mesh.
    std::vector<MaterialPtr> materials;
    bool receiveShadows = true;
    bool castShadows = true;

    // The first shared material, or nullptr.
    MaterialPtr sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void setSharedMaterial(MaterialPtr m);
    // The first material as this renderer's own copy, made on first use, so that changing it
    // leaves the other users of the shared material alone.
    MaterialPtr material();

    // The mesh drawn, in the object's local space (or world space when drawsInWorldSpace()).
    virtual const MeshPtr& drawnMesh() const = 0;
    virtual bool drawsInWorldSpace() const { return false; }
    // Called by the render system before the draw list is gathered, with the camera drawing.
    virtual void prepareForCamera(const Camera&) {}

    // The drawn mesh's bounds in world space (empty bounds at the object without a mesh).
    Bounds worldBounds() const;
    // The same for a caller that has the drawn mesh (not null) and the object's matrix at hand.
    Bounds worldBounds(const MeshPtr& mesh, const Mat4& localToWorld) const;

private:
    // The last world bounds, with the matrix and local bounds they came from (compared bit for
    // bit): most renderers stand still, and then the eight corners need no transforming.
    struct BoundsCache {
        Mat4 localToWorld;
        Bounds local;
        Bounds world;
        bool valid = false;
    };
    MaterialPtr ownMaterial_;
    mutable BoundsCache bounds_;
};

}  // namespace vx
