/*
 * Makes two independent random choices in start(), one from each list; an empty list or a missing
 * component just skips its choice.
 */
#include "game/TextureAnimationChange.h"

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace vx {

namespace {

// Needs a non-empty list, which both callers check; the returned reference points into that list.
template <class T>
const T& pick(World& world, const std::vector<T>& entries) {
    return entries[static_cast<size_t>(world.random().range(0, static_cast<int>(entries.size())))];
}

}  // namespace

void TextureAnimationChange::start() {
    if (!Textures.empty())
        if (auto* skin = object().getComponentInChildren<SkinnedMeshRenderer>())
            skin->material()->setMainTexture(pick(world(), Textures));
    if (!Animations.empty())
        if (auto* player = object().getComponent<Animation>()) player->play(pick(world(), Animations));
}

}  // namespace vx
