/*
 * Fades a list of materials by scaling their alphas each frame from a coroutine; the starting
 * alphas are matched by index, so the list must keep its size and order during the fade.
 */
#include "game/MaterialFade.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderComponent.h"

namespace vx {

void MaterialFade::takeRendererMaterials() {
    RenderComponent* renderer = object().getComponent<RenderComponent>();
    if (!renderer) return;
    for (MaterialPtr& m : renderer->materials)
        if (m) m = std::make_shared<Material>(*m);
    // Both lists now share the clones, so alphas written here reach the renderer.
    materials = renderer->materials;
}

Task MaterialFade::fade() {
    if (materials.empty()) takeRendererMaterials();
    co_await seconds(waitTime);
    std::vector<float> startAlpha;
    for (const MaterialPtr& m : materials) {
        if (m && swapShaders)
            if (auto variant = findShader("Transparent/" + std::string(shaderName(m->shader)))) m->shader = *variant;
        startAlpha.push_back(m ? m->color.a : 0);
    }
    float elapsed = 0;
    // A fadeTime of 0 skips the loop: alphas stay as they are and the message goes out at once.
    while (elapsed < fadeTime) {
        co_await nextFrame();
        elapsed += world().time().deltaTime();
        const float left = std::clamp(1 - elapsed / fadeTime, 0.0f, 1.0f);
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i]) materials[i]->color.a = startAlpha[i] * left;
    }
    object().sendMessage("FadeCompleted");
}

}  // namespace vx
