#include "engine/render/RenderComponent.h"

#include <algorithm>
#include <cstring>

#include "engine/core/SceneObject.h"

namespace vx {

void RenderComponent::setSharedMaterial(MaterialPtr m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials.front() = std::move(m);
}

MaterialPtr RenderComponent::material() {
    if (materials.empty()) materials.push_back(std::make_shared<Material>());
    if (materials.front() != ownMaterial_) {
        ownMaterial_ = materials.front() ? std::make_shared<Material>(*materials.front()) : std::make_shared<Material>();
        materials.front() = ownMaterial_;
    }
    return ownMaterial_;
}

Bounds RenderComponent::worldBounds() const {
    const MeshPtr& mesh = drawnMesh();
    if (!mesh) return {object().position(), {}};
    if (drawsInWorldSpace()) return mesh->bounds;
    return worldBounds(mesh, object().localToWorld());
}

Bounds RenderComponent::worldBounds(const MeshPtr& mesh, const Mat4& m) const {
    if (drawsInWorldSpace()) return mesh->bounds;
    const Bounds& local = mesh->bounds;
    BoundsCache& cache = bounds_;
    if (cache.valid && std::memcmp(&cache.localToWorld, &m, sizeof(m)) == 0 &&
        std::memcmp(&cache.local, &local, sizeof(local)) == 0)
        return cache.world;
    Bounds out{m.transformPoint(local.center), {}};
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        out.encapsulate(m.transformPoint(local.center + scale(local.extents, sign)));
    }
    cache = {m, local, out, true};
    return out;
}

}  // namespace vx
