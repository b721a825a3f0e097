#pragma once
// One event-loop thread of the server: its own io_context (so threads share no scheduler lock),
// the connections it serves, and their deadlines. Deadlines are plain time points that a
// connection sets as it moves from header to body to writing; one sweep every `sweepEvery`
// closes the connections past theirs, so no timer is re-armed per read or write. Tasks due at
// a time (a fault's delay, the accept back-off) wait on one timer per loop. All times come from
// the server's clock; a manual clock's jump is seen at once.
#include "server/Clock.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

namespace vx::server {

class EventLoop;

// Work another thread hands to a loop without a lock or an allocation: the object is its own
// list node, so it is handed again only after it has run.
class HandedTask {
public:
    HandedTask() = default;
    HandedTask(const HandedTask&) = delete;
    HandedTask& operator=(const HandedTask&) = delete;

protected:
    ~HandedTask() = default;
    // Runs on the loop's thread.
    virtual void runHanded() = 0;
    // The loop ends before it got to the task: release what the task holds, run nothing.
    virtual void dropHanded() = 0;

private:
    friend class EventLoop;
    HandedTask* nextHanded_ = nullptr;
};

// A connection with a deadline, listed by its loop while it lives.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    SteadyTime deadline() const { return deadline_; }

protected:
    ~Connection() = default;
    void setDeadline(SteadyTime deadline) { deadline_ = deadline; }
    // The deadline passed: close at once (pending operations end with an error).
    virtual void expire() = 0;

private:
    friend class EventLoop;
    SteadyTime deadline_ = SteadyTime::max();
    Connection* previous_ = nullptr;
    Connection* next_ = nullptr;
};

class EventLoop final : private Clock::Watcher {
public:
    // Work the loop itself drives for its waiting connections (the event store's writes): run
    // after each round of handlers while any connection waits; true when it did something.
    using WaitWork = std::function<bool()>;

    EventLoop(Clock& clock, std::chrono::milliseconds sweepEvery, WaitWork waitWork = {});
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    boost::asio::io_context& io() { return io_; }
    Clock& clock() { return clock_; }
    SteadyTime now() const { return clock_.now(); }

    // Runs the loop on the calling thread until `stop`. An exception that escapes a handler is
    // reported and the loop goes on. After each round of handlers, while a connection waits
    // (`beginWait`), the loop runs its wait work, and it never sleeps: the round's events are
    // written as one transaction, and an event left for a transaction under way is written by
    // the next round that finds none. Out of work, the loop polls for a millisecond, yielding
    // its core to any other thread that wants it, before it sleeps: a sleeping thread woken
    // on a virtual machine's core can take a hundred microseconds or more to run, and the
    // clients' next requests come in within about that time, so a loop that slept at once
    // would pay that delay on almost every request.
    void run();
    void stop();

    // Called on the loop's thread.
    void add(Connection& connection);
    void remove(Connection& connection);
    std::size_t connections() const { return connections_; }
    // A connection starts or ends waiting for the wait work.
    void beginWait() { ++waiting_; }
    void endWait() { --waiting_; }
    // Runs `task` on this loop once the clock reaches `due`.
    void at(SteadyTime due, std::function<void()> task);

    // Runs `task` on this loop soon; callable from any thread. Tasks handed in before the loop
    // gets to them run in one handler, in the order handed, so a thread handing in many at once
    // (the event store's writer after a commit) wakes the loop once, not once per task.
    void hand(HandedTask& task);

private:
    struct Task {
        SteadyTime due;
        std::uint64_t order;
        std::function<void()> run;
        bool operator>(const Task& other) const { return due != other.due ? due > other.due : order > other.order; }
    };

    // Polls for work for a while; true when a handler ran, false when it is time to sleep.
    bool watchForWork();
    void clockJumped() override;
    void arm();
    void onTimer();
    void sweep(SteadyTime now);
    void runHanded();

    Clock& clock_;
    const std::chrono::milliseconds sweepEvery_;
    const WaitWork waitWork_;
    std::size_t waiting_ = 0;
    Connection* first_ = nullptr;
    std::size_t connections_ = 0;
    boost::asio::io_context io_{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_{io_.get_executor()};
    boost::asio::steady_timer timer_{io_};
    SteadyTime armedFor_ = SteadyTime::max();
    SteadyTime nextSweep_;
    std::uint64_t taskCount_ = 0;
    std::priority_queue<Task, std::vector<Task>, std::greater<>> tasks_;
    std::atomic<HandedTask*> handed_{nullptr};  // the last handed first
};

}  // namespace vx::server
