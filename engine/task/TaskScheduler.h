#pragma once
// Owns every running task. Owners are opaque keys (a component's address): stopping an
// owner stops all its tasks, including children they are waiting on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/task/Task.h"

namespace vx {

struct TaskClock {
    uint64_t frame = 0;
    double gameTime = 0;
    double realTime = 0;
};

struct TaskState {
    TaskId id = 0;
    const void* owner = nullptr;
    Task::Handle handle;
    TaskScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    uint64_t sinceFrame = 0;
    uint64_t untilFrame = 0;
    double untilTime = 0;
    std::function<bool()> predicate;
    TaskId parent = 0;      // task waiting for this one to finish
    bool finished = false;  // ran to its end, failed or was stopped
};

// A task that ended with an exception nobody caught: its owner and the exception's text.
using TaskFailureHandler = std::function<void(const void* owner, const std::string& what)>;

class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    void setClock(const TaskClock& clock) { clock_ = clock; }
    void setFailureHandler(TaskFailureHandler handler) { onFailure_ = std::move(handler); }
    const TaskClock& clock() const { return clock_; }

    // Runs the task at once up to its first wait. Returns 0 for an empty task.
    TaskId start(Task task, const void* owner);
    void stop(TaskId id);
    void stopOwner(const void* owner);
    bool isRunning(TaskId id) const;
    size_t runningCount() const;
    size_t runningCount(const void* owner) const;
    // Every task started so far, running or ended.
    uint64_t startedCount() const { return nextId_ - 1; }

    // Frame points: after the updates, and after the GUI pass.
    void resumeAfterUpdate();
    void resumeEndOfFrame();

    // Used by the awaitables.
    TaskState* stateOf(Task::Handle h) const { return h.promise().state; }
    bool startChild(Task::Handle parent, Task child);

private:
    TaskId start(Task task, const void* owner, TaskId parent);
    TaskState* find(TaskId id) const;
    void resume(TaskState& s);
    void finish(TaskState& s);
    bool due(const TaskState& s, bool endOfFrame) const;
    void collect();

    std::vector<std::unique_ptr<TaskState>> tasks_;
    // States of ended tasks, reused by the next ones: no more of them than ever ran at once.
    std::vector<std::unique_ptr<TaskState>> spare_;
    TaskClock clock_;
    TaskFailureHandler onFailure_;
    TaskId nextId_ = 1;
    int depth_ = 0;  // resume nesting; collection waits until the outermost returns
};

}  // namespace vx
