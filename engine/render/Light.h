#pragma once
// A directional light: it shines along its object's forward axis, with colour x intensity,
// while it is enabled and its object is active.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vx {

class Light final : public Component {
public:
    Color color = Color::white();
    float intensity = 1;
    // The direction the light travels, in world space.
    Vec3 direction() const;
};

}  // namespace vx
