#pragma once
// A direction drawn uniformly over the unit sphere from the engine's generator.
#include "engine/math/Math.h"
#include "engine/random/Random.h"

namespace vx {

inline Vec3 randomUnitVector(Random& random) {
    const float z = random.range(-1.0f, 1.0f);
    const float angle = random.range(0.0f, 2 * kPi);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace vx
