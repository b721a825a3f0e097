/*
 * Runs coroutine tasks that pause at waits and are resumed by two passes. start() moves the
 * coroutine handle into a TaskState, lists it and runs it at once; the passes ask due() which
 * waits are over. Each run goes through resume(), which hands a completed task to finish(), where
 * a waiting parent is woken or a failure with no live parent is reported. Ended or stopped tasks
 * are first only marked; collect() destroys their frames once no task is running.
 */
#include "engine/task/TaskScheduler.h"

#include <algorithm>
#include <exception>

namespace vx {

namespace {

// Needs a non-null pointer, which finish() checks; rethrowing is how the exception's type and text
// are reached.
std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace

TaskScheduler::~TaskScheduler() {
    for (auto& s : tasks_)
        if (s->handle) s->handle.destroy();
}

TaskState* TaskScheduler::find(TaskId id) const {
    for (const auto& s : tasks_)
        if (s->id == id) return s.get();
    return nullptr;
}

TaskId TaskScheduler::start(Task task, const void* owner) { return start(std::move(task), owner, 0); }

TaskId TaskScheduler::start(Task task, const void* owner, TaskId parent) {
    if (!task.valid()) return 0;
    std::unique_ptr<TaskState> state;
    if (spare_.empty()) {
        state = std::make_unique<TaskState>();
    } else {
        state = std::move(spare_.back());
        spare_.pop_back();
    }
    // A reused state was reset by collect(), so the fields not set here hold their defaults.
    state->id = nextId_++;
    state->owner = owner;
    state->parent = parent;
    state->handle = task.release();
    state->scheduler = this;
    state->handle.promise().state = state.get();
    TaskState& s = *state;
    tasks_.push_back(std::move(state));
    // Copied before the run: a task that ends at once may be collected inside resume(), which
    // resets s.
    TaskId id = s.id;
    resume(s);
    return id;
}

bool TaskScheduler::startChild(Task::Handle parent, Task child) {
    TaskState& p = *parent.promise().state;
    TaskId childId = start(std::move(child), p.owner, p.id);
    TaskState* c = find(childId);
    if (!c || c->finished) return false;  // finished without waiting: parent goes straight on
    // Set only after the child's first run, so that finish() cannot resume a parent that is itself
    // still running.
    p.wait = WaitKind::Child;
    return true;
}

void TaskScheduler::resume(TaskState& s) {
    ++depth_;
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    s.handle.resume();
    if (s.handle.done()) finish(s);
    --depth_;
    if (depth_ == 0) collect();
}

void TaskScheduler::finish(TaskState& s) {
    if (s.finished) return;
    s.finished = true;
    std::exception_ptr error = s.handle.promise().error;
    // Looked up by id because states are reused and ids are not: a parent already collected is
    // simply not found.
    TaskState* p = s.parent ? find(s.parent) : nullptr;
    if (p && !p->finished) {
        // The parent takes over the failure where it awaits this task.
        p->handle.promise().childError = error;
        if (p->wait == WaitKind::Child) resume(*p);
        return;
    }
    if (error && onFailure_) onFailure_(s.owner, describe(error));
}

void TaskScheduler::stop(TaskId id) {
    TaskState* s = find(id);
    if (!s || s->finished) return;
    // Only a mark while tasks run, so a task can stop itself without its frame being destroyed
    // under it.
    s->finished = true;
    s->parent = 0;
    if (depth_ == 0) collect();
}

void TaskScheduler::stopOwner(const void* owner) {
    for (auto& s : tasks_)
        if (s->owner == owner) { s->finished = true; s->parent = 0; }
    if (depth_ == 0) collect();
}

bool TaskScheduler::isRunning(TaskId id) const {
    const TaskState* s = find(id);
    return s && !s->finished;
}

size_t TaskScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& s) { return !s->finished; }));
}

size_t TaskScheduler::runningCount(const void* owner) const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                             [owner](const auto& s) { return !s->finished && s->owner == owner; }));
}

bool TaskScheduler::due(const TaskState& s, bool endOfFrame) const {
    if (s.finished) return false;
    if (endOfFrame) return s.wait == WaitKind::EndOfFrame;
    switch (s.wait) {
    // With sinceFrame 10 the wait ends at frame 11, not within frame 10.
    case WaitKind::NextFrame: return clock_.frame > s.sinceFrame;
    case WaitKind::Frames: return clock_.frame >= s.untilFrame;
    case WaitKind::Seconds: return clock_.gameTime >= s.untilTime;
    case WaitKind::RealSeconds: return clock_.realTime >= s.untilTime;
    case WaitKind::Until: return s.predicate && s.predicate();
    // A wait for a child is not ended here but by finish().
    default: return false;
    }
}

void TaskScheduler::resumeAfterUpdate() {
    // Tasks started while this runs have already had their first slice; they wait for the next pass.
    ++depth_;
    // Indices below n stay valid: the raised depth_ holds off collect(), and new tasks go to the
    // end.
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i)
        if (due(*tasks_[i], false)) resume(*tasks_[i]);
    --depth_;
    collect();
}

void TaskScheduler::resumeEndOfFrame() {
    ++depth_;
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i)
        if (due(*tasks_[i], true)) resume(*tasks_[i]);
    --depth_;
    collect();
}

void TaskScheduler::collect() {
    // Destroying a frame runs the destructors of its locals, which may start or stop tasks:
    // those are kept (or left for the next collection), and the list is indexed afresh.
    ++depth_;
    size_t kept = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i]->finished) {
            tasks_[i]->handle.destroy();
            *tasks_[i] = TaskState{};  // lets go of the predicate's captures now
            spare_.push_back(std::move(tasks_[i]));
            continue;
        }
        // Closes the gaps in order: if 0 and 2 of four tasks have ended, 1 moves to slot 0 and 3
        // to slot 1.
        if (kept != i) tasks_[kept] = std::move(tasks_[i]);
        ++kept;
    }
    tasks_.resize(kept);
    --depth_;
}

}  // namespace vx
