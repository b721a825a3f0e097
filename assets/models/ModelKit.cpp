/*
 * Creates the shared materials and puts meshes on scene objects. Everything built from one kit
 * points at the same material instances, while a second make() yields separate ones, so models
 * meant to batch together need the same kit. addMeshChild creates and places the child first, then
 * leaves the drawing components to addMesh.
 */
#include "assets/models/ModelKit.h"

#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace vx::models {

namespace {

TexturePtr softDot() {
    constexpr int kSize = 32;
    auto t = std::make_shared<Texture>(kSize, kSize);
    t->name = "particle dot";
    t->wrapMode = WrapMode::Clamp;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres map to -1..1: x = 0 gives about -0.97 and x = 16 gives 0.03. Alpha
            // falls from about 0.91 in the middle to 0 at radius 1, and the clamp keeps the
            // corners, at distance 1.37, fully clear.
            float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            float a = clamp01(1 - std::sqrt(dx * dx + dy * dy));
            t->setPixel(x, y, {1, 1, 1, a * a});
        }
    t->apply();
    return t;
}

}  // namespace

ModelKit ModelKit::make() {
    ModelKit kit;
    kit.flat = std::make_shared<Material>(ShaderKind::Lit, "Flat");
    kit.glow = std::make_shared<Material>(ShaderKind::Unlit, "Glow");
    kit.particles = std::make_shared<Material>(ShaderKind::TransparentUnlit, "Particles");
    kit.particles->setMainTexture(softDot());
    kit.shield = std::make_shared<Material>(ShaderKind::Transparent, "Shield");
    kit.shield->color = {1, 0.8f, 0.3f, 0.35f};
    return kit;
}

void addMesh(SceneObject& object, const MeshPtr& mesh, const MaterialPtr& material) {
    object.addComponent<MeshFilter>(mesh);
    object.addComponent<MeshRenderer>(material);
}

SceneObject& addMeshChild(SceneObject& parent, std::string name, const MeshPtr& mesh, const MaterialPtr& material,
                          Vec3 localPosition) {
    SceneObject& child = parent.world().createObject(std::move(name), &parent);
    child.localPosition = localPosition;
    addMesh(child, mesh, material);
    return child;
}

}  // namespace vx::models
