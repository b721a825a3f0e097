#include "engine/render/RenderComponent.h"

#include <algorithm>
#include <cmath>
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
    // The box around the turned box, without its eight corners: the centre moves with the
    // matrix, and each half-extent sums the local ones along the row's absolute entries (exact
    // for the affine matrices of the hierarchy).
    const Vec3 e = local.extents;
    auto extent = [&](int row) {
        return std::fabs(m.at(row, 0)) * e.x + std::fabs(m.at(row, 1)) * e.y + std::fabs(m.at(row, 2)) * e.z;
    };
    const Bounds out{m.transformPoint(local.center), {extent(0), extent(1), extent(2)}};
    cache = {m, local, out, true};
    return out;
}

}  // namespace vx
