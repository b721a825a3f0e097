#pragma once
// The base of every behaviour on a scene object. The frame calls the lifecycle hooks:
// awake() once at creation (or at the object's first activation), onEnable()/onDisable()
// whenever the component starts or stops taking part, start() before its first update,
// update() and lateUpdate() every frame, onGui() in the GUI pass, onApplicationPause() on
// pause and resume, onDestroy() when it goes away.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentClass.h"
#include "engine/core/Message.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"

namespace vx {

class SceneObject;
class World;

// Aligned to a cache line: the fields the frame reads of every component take its first 39
// bytes, and the concrete class's own first fields fill the rest of it.
class alignas(64) Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    World& world() const;  // the object's (SceneObject.h)
    const std::string& objectName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    // Tasks belong to this component: they stop when its object is destroyed or deactivated,
    // and go on while only the component is disabled.
    TaskId startTask(Task task);
    void stopTask(TaskId id);
    void stopAllTasks();

    // Messages by method name: true when this component answers the name.
    bool receive(std::string_view method, const MessageArg& arg);
    bool answers(std::string_view method) const;

    const LifeTokenPtr& lifeToken() const { return cold_->token; }

    // This component as a T (its own class, a base or another base of it), or nullptr: what
    // dynamic_cast gives, asked of dynamic_cast once per class and T.
    template <class T>
    T* as();

    // Started, enabled, not destroyed and on an active object: its per-frame hooks are due.
    bool updateDue() const { return updateDue_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGui() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDestroy() {}

protected:
    // Registers a method name this component answers. The handler takes the argument or nothing.
    template <class F>
    void answer(std::string method, F&& handler) {
        if constexpr (std::is_invocable_v<F, const MessageArg&>) {
            cold_->handlers.emplace_back(std::move(method), std::forward<F>(handler));
        } else {
            cold_->handlers.emplace_back(std::move(method), [h = std::forward<F>(handler)](const MessageArg&) mutable { h(); });
        }
    }

private:
    friend class SceneObject;
    friend class World;
    friend struct ComponentRelease;
    template <class T>
    friend void updateRunOf(const std::vector<Component*>& list, size_t begin, size_t end);

    // What only creation, teardown, handles and messages read, out of the frame's way.
    struct Cold {
        LifeTokenPtr token = std::make_shared<LifeToken>();
        uint64_t serial = 0;  // creation order
        std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> handlers;
    };

    // What the frame reads of every component, beside the virtual table's address.
    SceneObject* object_ = nullptr;
    ComponentClass* class_ = nullptr;  // the world's record of the concrete class
    std::unique_ptr<Cold> cold_ = std::make_unique<Cold>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    uint8_t hooks_ = 0;    // which per-frame hooks the concrete class overrides (ComponentHooks.h)
    // updateDue(), set again by every change of what it depends on, so that the frame's loops
    // check one byte per component.
    bool updateDue_ = false;
    void refreshUpdateDue();
};

// Owns a component in its class's storage: destroys it and gives its slot back.
struct ComponentRelease {
    void operator()(Component* c) const;
};
using ComponentPtr = std::unique_ptr<Component, ComponentRelease>;

template <class T>
T* Component::as() {
    std::optional<bool> known = class_ ? class_->isA(typeKey<T>()) : std::nullopt;
    if (!known) {
        T* t = dynamic_cast<T*>(this);
        if (class_) class_->learn(typeKey<T>(), t != nullptr);
        return t;
    }
    if (!*known) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(this);
    else return dynamic_cast<T*>(this);  // an interface beside Component: a cross-cast
}

// A weak handle to a component or a scene object.
template <class T>
Ref<T> ref(T* target) {
    if (!target) return {};
    return Ref<T>(target, target->lifeToken());
}
template <class T>
Ref<T> ref(T& target) {
    return Ref<T>(&target, target.lifeToken());
}

}  // namespace vx
