#pragma once
// Resumable tasks on C++20 coroutines. A task is written as a coroutine returning Task and
// waits with co_await on one of the awaitables below. Tasks are started through a
// TaskScheduler (components do it for themselves) and run at once up to their first wait.
//
// Each task is an explicit state machine the scheduler ticks: running (waiting on one
// condition), finished, failed (an exception left its body) or stopped (its owner was destroyed
// or deactivated). The frame resumes waiting tasks at two points: after the updates (next
// frame, frames, game and real seconds, predicates, finished child tasks) and after the GUI
// pass (end of frame).
//
// A failed task ends there and the frame goes on. When a task awaits a child that fails, the
// exception comes out of the co_await in the parent, which may catch it; a failure that reaches
// the top of a task is reported through the scheduler's failure handler.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/task/TaskFrameCache.h"

namespace vx {

class TaskScheduler;
struct TaskState;

class Task {
public:
    struct promise_type {
        TaskState* state = nullptr;
        std::exception_ptr error;       // what ended this task, if it failed
        std::exception_ptr childError;  // a failed child's, rethrown where this task awaits it
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        static void* operator new(std::size_t size) { return taskFrames::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { taskFrames::release(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})), awaiting_(std::exchange(o.awaiting_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
            awaiting_ = std::exchange(o.awaiting_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a task starts it as a child of the awaiting task and resumes the parent once the
    // child has finished (at once when the child finishes without waiting). A child's exception
    // is rethrown here.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume();

private:
    void reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    Handle handle_;
    Handle awaiting_;  // while awaited: the parent, whose promise receives the child's failure
};

using TaskId = uint64_t;

enum class WaitKind { None, NextFrame, EndOfFrame, Frames, Seconds, RealSeconds, Until, Child };

// The awaitables. Each records what the task waits for and suspends it.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter frames(int n) { return {WaitKind::Frames, static_cast<double>(n), {}}; }
inline WaitAwaiter seconds(double s) { return {WaitKind::Seconds, s, {}}; }          // game time
inline WaitAwaiter realSeconds(double s) { return {WaitKind::RealSeconds, s, {}}; }  // real time
inline WaitAwaiter until(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }

}  // namespace vx
