#pragma once
// The object pool: spawn a template at a pose, despawn an instance back to the pool. Spawned
// objects live under the pool's object (so walking the pool reaches them all) and carry their
// template's name. A despawned instance is switched off and reused by the next spawn of the
// same template. Spawned objects receive "OnSpawned", despawned ones "OnDespawned".
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/math/Math.h"

namespace vx {

class Pool : public Component {
public:
    SceneObject* spawn(const Prefab& prefab, Vec3 position = {}, Quat rotation = {}, SceneObject* parent = nullptr);
    void despawn(SceneObject* instance);
    bool isSpawned(const SceneObject* instance) const;
    // Instances made so far for a template (spawned and idle).
    int instanceCount(const Prefab& prefab) const;
    int spawnedCount() const;

    void onDestroy() override;

private:
    struct Entry {
        Ref<SceneObject> object;
        const Template* prefab = nullptr;
        bool spawned = false;
    };
    Entry* entryOf(const SceneObject* instance);
    const Entry* entryOf(const SceneObject* instance) const;

    std::vector<Entry> entries_;
};

}  // namespace vx
