#pragma once
// A scene object: a name, an active flag, a place in the transform hierarchy and components.
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentHooks.h"
#include "engine/core/Message.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldTransform.h"
#include "engine/math/Math.h"

namespace vx {

class World;

enum class Space { Self, World };

// Aligned to a cache line: the local transform and the flags below fill exactly the first.
class alignas(64) SceneObject {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int sceneHandle() const {
        const SceneObject* r = this;
        while (r->parent_) r = r->parent_;
        return r->scene_;
    }
    const LifeTokenPtr& lifeToken() const { return token_; }
    bool isDestroyed() const { return destroyed_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Transform. Local values are relative to the parent; world values go through the parents.
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::one();

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const { return worldTransform().rotation; }
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { localRotation = Quat::euler(e); }
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Mat4 localToWorld() const { return worldTransform().localToWorld; }
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    Vec3 transformPoint(Vec3 p) const { return localToWorld().transformPoint(p); }
    Vec3 inverseTransformPoint(Vec3 p) const { return worldToLocal().transformPoint(p); }
    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void lookAt(Vec3 target, Vec3 up = Vec3::up());

    SceneObject* parent() const { return parent_; }
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const { return children_[static_cast<size_t>(index)]; }
    // A direct child by name, or a path of names separated by '/'.
    SceneObject* findChild(std::string_view path) const;
    SceneObject* root();
    bool isChildOf(const SceneObject& ancestor) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    void getComponents(std::vector<T*>& out) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<ComponentPtr>& components() const { return components_; }

    // Delivers to every component that answers the method; nothing happens when none does.
    void sendMessage(std::string_view method, const MessageArg& arg = {});

private:
    friend class World;
    // The world's record of a concrete class, with the loop that updates its components.
    ComponentClass& componentClass(TypeKey type, UpdateRun updateRun);
    void attach(ComponentPtr c);
    void updateActiveInHierarchy();
    // The world transform, computed again only when this object's local values or a parent's
    // world transform changed since the last read.
    const WorldTransform& worldTransform() const;

    // What the frame reads of every object (its flags, beside the local transform above) first,
    // so that one cache line serves a component's update.
    World* world_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool staged_ = false;  // built by a background load that has not activated yet
    int scene_ = 0;
    SceneObject* parent_ = nullptr;
    std::string name_;
    LifeTokenPtr token_ = std::make_shared<LifeToken>();
    uint64_t serial_ = 0;  // creation order
    std::vector<SceneObject*> children_;
    std::vector<ComponentPtr> components_;
    mutable WorldTransform transform_;
};

inline World& Component::world() const { return object_->world(); }

inline void Component::refreshUpdateDue() {
    updateDue_ = started_ && enabled_ && !destroyed_ && object_->activeInHierarchy();
}

// Every component in the stretch is exactly a T (addComponent<T> made it), so naming T's own
// update() makes the call direct, and a small update is inlined into the loop. Each is checked
// just before its call: an earlier one may have switched it off.
template <class T>
void updateRunOf(const std::vector<Component*>& list, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        auto* c = static_cast<T*>(list[i]);
        if (c->updateDue()) c->T::update();
    }
}

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(alignof(T) <= ComponentArena::kAlignment);
    UpdateRun run = nullptr;
    if constexpr (hooksOf<T>() & kHookUpdate) run = &updateRunOf<T>;
    ComponentClass& cls = componentClass(typeKey<T>(), run);
    void* slot = cls.storage.allocate(sizeof(T));
    T* c = nullptr;
    try {
        c = ::new (slot) T(std::forward<Args>(args)...);
    } catch (...) {
        cls.storage.release(slot);
        throw;
    }
    c->class_ = &cls;
    c->hooks_ = hooksOf<T>();
    attach(ComponentPtr(c));
    return *c;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (T* t = c->as<T>()) return t;
    return nullptr;
}

template <class T>
void SceneObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (T* t = c->as<T>()) out.push_back(t);
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents<T>(out);
    for (SceneObject* ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace vx
