/*
 * Reads the light's direction from its object's forward axis on each call.
 */
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"

namespace vx {

Vec3 Light::direction() const { return object().forward().normalized(); }

}  // namespace vx
