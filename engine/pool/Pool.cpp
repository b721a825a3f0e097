/*
 * Reuses scene objects instead of making new ones. A flat list of entries records each instance,
 * the template it came from and whether it is in use; spawn searches it for an idle match and
 * instantiates only when there is none, while despawn marks the entry idle and parks the object
 * under the pool. Entries of objects destroyed elsewhere are removed at the next spawn, so the
 * counts test the reference too.
 */
#include "engine/pool/Pool.h"

#include <algorithm>

#include "engine/core/World.h"

namespace vx {

SceneObject* Pool::spawn(const Prefab& prefab, Vec3 position, Quat rotation, SceneObject* parent) {
    if (!prefab) return nullptr;
    SceneObject* home = parent ? parent : &object();
    // Instances destroyed by others leave their entries behind; drop them before looking.
    std::erase_if(entries_, [](const Entry& e) { return !e.object; });
    for (Entry& e : entries_) {
        SceneObject* o = e.object.get();
        if (e.spawned || e.prefab != prefab.get() || !o) continue;
        e.spawned = true;
        if (o->parent() != home) o->setParent(home, false);
        o->setPosition(position);
        o->setRotation(rotation);
        o->setActive(true);
        o->sendMessage("OnSpawned");
        return o;
    }
    SceneObject& made = world().instantiate(prefab, position, rotation, home);
    // Recorded before the message goes out, so an "OnSpawned" handler can already despawn the
    // object.
    entries_.push_back({ref(made), prefab.get(), true});
    made.sendMessage("OnSpawned");
    return &made;
}

void Pool::despawn(SceneObject* instance) {
    Entry* e = entryOf(instance);
    // Null, objects from elsewhere and instances already idle are ignored, so a second despawn
    // sends no second message.
    if (!e || !e->spawned) return;
    // Cleared before the message, so a handler that despawns the same instance again returns at
    // once.
    e->spawned = false;
    instance->sendMessage("OnDespawned");
    instance->setActive(false);
    // An instance spawned under another parent comes home here, so it no longer hangs on that
    // parent while idle.
    if (instance->parent() != &object()) instance->setParent(&object(), false);
}

bool Pool::isSpawned(const SceneObject* instance) const {
    const Entry* e = entryOf(instance);
    return e && e->spawned;
}

int Pool::instanceCount(const Prefab& prefab) const {
    // After two spawns and one despawn of a template this gives 2, while spawnedCount gives 1.
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.prefab == prefab.get() && e.object;
    }));
}

int Pool::spawnedCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.spawned && e.object; }));
}

Pool::Entry* Pool::entryOf(const SceneObject* instance) {
    if (!instance) return nullptr;
    for (Entry& e : entries_)
        if (e.object.get() == instance) return &e;
    return nullptr;
}

const Pool::Entry* Pool::entryOf(const SceneObject* instance) const {
    return const_cast<Pool*>(this)->entryOf(instance);
}

// Forgets the entries only; the instances themselves are not destroyed here.
void Pool::onDestroy() { entries_.clear(); }

}  // namespace vx
