/*
 * Implements the parts of a component that reach its object, its world or its class storage:
 * teardown, enabling, tasks and messages.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/task/TaskScheduler.h"

namespace vx {

void ComponentRelease::operator()(Component* c) const {
    // The slot starts where the concrete object does, which a second base puts before c.
    void* slot = dynamic_cast<void*>(c);
    // Both the slot address and the class must be read before the destructor runs, because they
    // come from the living object. The release then writes a free-list link over the slot.
    ComponentClass* cls = c->class_;
    c->~Component();
    cls->storage.release(slot);
}

const std::string& Component::objectName() const { return object_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Refreshed before the world is told, so code reacting to the change sees the new updateDue().
    refreshUpdateDue();
    world().componentEnabledChanged(*this);
}

TaskId Component::startTask(Task task) {
    // A disabled component on an active object may still start tasks.
    if (destroyed_ || !object_->activeInHierarchy()) {
        world().log().error("startTask on '" + objectName() + "': " +
                            (destroyed_ ? std::string("the component is destroyed") : std::string("the object is inactive")) +
                            ", so the task was not started; start it once the object is active (from onEnable() or start())");
        return 0;
    }
    return world().tasks().start(std::move(task), this);
}

void Component::stopTask(TaskId id) { world().tasks().stop(id); }
void Component::stopAllTasks() { world().tasks().stopOwner(this); }

bool Component::receive(std::string_view method, const MessageArg& arg) {
    bool answered = false;
    const auto& handlers = cold_->handlers;
    // Indexing with a fresh size() survives the list growing during a call. Handlers added under
    // the same name are reached in this pass too, and every match runs, not just the first.
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (handlers[i].first != method) continue;
        auto handler = handlers[i].second;  // the handler may register more names
        handler(arg);
        answered = true;
    }
    return answered;
}

bool Component::answers(std::string_view method) const {
    for (const auto& h : cold_->handlers)
        if (h.first == method) return true;
    return false;
}

}  // namespace vx
