/*
 * Connects co_await to the scheduler: awaiting a task starts it as a child, awaiting a WaitAwaiter
 * records the wait in the task's state.
 */
#include "engine/task/Task.h"

#include "engine/task/TaskScheduler.h"

namespace vx {

bool Task::await_suspend(Handle parent) {
    TaskScheduler* scheduler = parent.promise().state->scheduler;
    Task child = std::move(*this);
    // Set after the move, which would otherwise carry it off; await_resume needs it here to find
    // the child's failure.
    awaiting_ = parent;
    return scheduler->startChild(parent, std::move(child));
}

void Task::await_resume() {
    if (!awaiting_) return;
    if (std::exception_ptr e = std::exchange(awaiting_.promise().childError, {})) std::rethrow_exception(e);
}

void WaitAwaiter::await_suspend(Task::Handle h) {
    TaskState& s = *h.promise().state;
    const TaskClock& c = s.scheduler->clock();
    s.wait = kind;
    s.sinceFrame = c.frame;
    s.predicate = std::move(predicate);
    switch (kind) {
    // Waits at least one frame: frames(0) in frame 10 resumes in frame 11.
    case WaitKind::Frames: s.untilFrame = c.frame + static_cast<uint64_t>(amount < 1 ? 1 : amount); break;
    case WaitKind::Seconds: s.untilTime = c.gameTime + amount; break;
    case WaitKind::RealSeconds: s.untilTime = c.realTime + amount; break;
    default: break;
    }
}

}  // namespace vx
