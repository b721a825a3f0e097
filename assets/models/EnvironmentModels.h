#pragma once
// The sky sphere (dome, cloud layer, sun and moon with their lights, driven by the day cycle)
// and the water plane far below the track.
#include <vector>

#include "assets/models/ModelKit.h"
#include "engine/core/Prefab.h"
#include "engine/gfx/Texture.h"

namespace vx::models {

struct SkyPictures {
    TexturePtr morning, afternoon, evening, night;
    TexturePtr ambientGradient, fogGradient, cloudsTintGradient, sunGradient;
    TexturePtr sun, moon;
    std::vector<TexturePtr> clouds;
};

// The sky's parts are unit-sized: the day cycle scales the sphere's root up to the sky's size.
Prefab makeSkySphere(const ModelKit& kit, const SkyPictures& pictures);
Prefab makeWaterPlane(const ModelKit& kit, const TexturePtr& water);

}  // namespace vx::models
