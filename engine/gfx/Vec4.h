#pragma once
// A four-component vector: mesh tangents carry their handedness in w.
#include "engine/math/Math.h"

namespace vx {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr bool operator==(const Vec4&) const = default;
    constexpr Vec3 xyz() const { return {x, y, z}; }
    static constexpr Vec4 from(Vec3 v, float w) { return {v.x, v.y, v.z, w}; }
};

}  // namespace vx
