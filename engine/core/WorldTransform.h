#pragma once
// An object's world transform as last computed, kept with what it was computed from: the
// object's local position, rotation and scale and the version of its parent's world transform.
// The local values are public fields that any code writes directly, so rather than a dirty
// flag set by setters the cache compares them bit for bit when it is read. Each recomputation
// gives the transform a new version, which the children see as a change of their parent on
// their next read: a move reaches the whole subtree without visiting it.
#include <cstdint>
#include <cstring>

#include "engine/math/Math.h"

namespace vx {

struct LocalTransform {
    Vec3 position;
    Quat rotation;
    Vec3 scale;

    bool sameBits(const LocalTransform& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
};
static_assert(sizeof(LocalTransform) == 10 * sizeof(float), "compared bit for bit: no padding");

struct WorldTransform {
    LocalTransform local;
    uint64_t parentVersion = 0;
    uint64_t version = 0;
    bool valid = false;  // cleared when the object changes parent
    Mat4 localToWorld;
    Quat rotation;
};

}  // namespace vx
