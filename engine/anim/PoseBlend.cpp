/*
 * Keeps one running weighted average per bone path. A frame calls begin(), then add() for each
 * pose, then apply(), which copies the results to the scene objects that findBone() locates.
 * Entries outlive the frame; a weight of 0 marks one not posed since begin().
 */
#include "engine/anim/PoseBlend.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace vx {

void PoseBlend::begin() {
    for (Entry& e : entries_) e.weight = 0;
}

void PoseBlend::add(const Pose& pose, float weight) {
    if (weight <= 0) return;
    for (const BonePose& bone : pose) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == bone.path; });
        if (it == entries_.end()) {
            entries_.push_back({bone.path, bone.localPosition, bone.localRotation, weight});
            continue;
        }
        if (it->weight == 0) {
            it->position = bone.localPosition;
            it->rotation = bone.localRotation;
            it->weight = weight;
            continue;
        }
        // Incremental average, so weights need not sum to 1: weights 1, 1, 2 give t = 1/2, then
        // 2/4, leaving position shares of 1/4, 1/4 and 1/2.
        const float total = it->weight + weight;
        const float t = weight / total;
        it->position = lerp(it->position, bone.localPosition, t);
        it->rotation = slerp(it->rotation, bone.localRotation, t);
        it->weight = total;
    }
}

void PoseBlend::apply(SceneObject& root, std::unordered_map<std::string, Ref<SceneObject>>& cache) const {
    for (const Entry& e : entries_) {
        if (e.weight <= 0) continue;
        SceneObject* bone = findBone(root, e.path, cache);
        if (!bone) continue;
        bone->localPosition = e.position;
        bone->localRotation = e.rotation;
    }
}

SceneObject* findBone(SceneObject& root, const std::string& path, std::unordered_map<std::string, Ref<SceneObject>>& cache) {
    auto it = cache.find(path);
    // A cached bone counts only while it is still under root; otherwise the path is looked up
    // again and the entry replaced.
    if (it != cache.end())
        if (SceneObject* cached = it->second.get(); cached && cached->isChildOf(root)) return cached;
    SceneObject* found = root.findChild(path);
    cache[path] = ref(found);
    return found;
}

}  // namespace vx
