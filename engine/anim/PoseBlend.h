#pragma once
// Blends the poses of several clips by weight and writes the result to the bones. Positions
// are averaged; rotations are blended by successive slerp, which for the two or three clips
// of a cross-fade is as good as a true average.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace vx {

class SceneObject;

// One blend lives as long as its player: begin() clears the weights but keeps the bones, so a
// steady animation blends without allocating.
class PoseBlend {
public:
    void begin();
    void add(const Pose& pose, float weight);
    // Bones are child objects of root by path; `cache` keeps the lookups between frames. Bones
    // no clip posed since begin() are left alone.
    void apply(SceneObject& root, std::unordered_map<std::string, Ref<SceneObject>>& cache) const;

private:
    struct Entry {
        std::string path;
        Vec3 position;
        Quat rotation;
        float weight = 0;
    };
    std::vector<Entry> entries_;
};

// The bone at path under root, through the cache.
SceneObject* findBone(SceneObject& root, const std::string& path, std::unordered_map<std::string, Ref<SceneObject>>& cache);

}  // namespace vx
