#include "server/EventLoop.h"

#include <boost/asio/post.hpp>

#include <cstdio>
#include <exception>
#include <thread>

namespace vx::server {

namespace asio = boost::asio;

namespace {

// How long a loop out of work polls for more before it sleeps.
constexpr std::chrono::microseconds kWatchBeforeSleep{1000};

}  // namespace

EventLoop::EventLoop(Clock& clock, std::chrono::milliseconds sweepEvery, WaitWork waitWork)
    : clock_(clock), sweepEvery_(sweepEvery), waitWork_(std::move(waitWork)), nextSweep_(clock.now() + sweepEvery) {
    clock_.watch(*this);
    arm();
}

EventLoop::~EventLoop() {
    clock_.unwatch(*this);
    // Tasks may hold the last reference to a connection: end them while the loop still exists.
    while (!tasks_.empty()) tasks_.pop();
    for (HandedTask* task = handed_.exchange(nullptr, std::memory_order_acquire); task;) {
        HandedTask* next = task->nextHanded_;
        task->dropHanded();
        task = next;
    }
}

void EventLoop::run() {
    for (;;) {
        try {
            while (!io_.stopped()) {
                const bool ran = io_.poll() > 0;
                if (waiting_ > 0) {
                    const bool worked = waitWork_ && waitWork_();
                    if (!ran && !worked) std::this_thread::yield();
                } else if (!ran && !watchForWork()) {
                    io_.run_one();
                }
            }
            return;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "vorlane-server: event loop: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "vorlane-server: event loop: unknown exception\n");
        }
    }
}

bool EventLoop::watchForWork() {
    // Real time, not the server's clock: a manual clock that stands still must not keep the
    // loop from sleeping.
    const auto giveUpAt = std::chrono::steady_clock::now() + kWatchBeforeSleep;
    while (!io_.stopped() && std::chrono::steady_clock::now() < giveUpAt) {
        std::this_thread::yield();
        if (io_.poll() > 0) return true;
    }
    return false;
}

void EventLoop::stop() {
    work_.reset();
    io_.stop();
}

void EventLoop::add(Connection& connection) {
    connection.previous_ = nullptr;
    connection.next_ = first_;
    if (first_) first_->previous_ = &connection;
    first_ = &connection;
    ++connections_;
}

void EventLoop::remove(Connection& connection) {
    if (connection.previous_) {
        connection.previous_->next_ = connection.next_;
    } else if (first_ == &connection) {
        first_ = connection.next_;
    } else {
        return;  // not listed
    }
    if (connection.next_) connection.next_->previous_ = connection.previous_;
    connection.previous_ = connection.next_ = nullptr;
    --connections_;
}

void EventLoop::at(SteadyTime due, std::function<void()> task) {
    tasks_.push(Task{due, taskCount_++, std::move(task)});
    if (due < armedFor_) arm();
}

void EventLoop::hand(HandedTask& task) {
    HandedTask* first = handed_.load(std::memory_order_relaxed);
    do {
        task.nextHanded_ = first;
    } while (!handed_.compare_exchange_weak(first, &task, std::memory_order_release, std::memory_order_relaxed));
    // Only the task that found the list empty posts; later ones join the run it posted. The
    // task is not touched after it is listed: the loop may have run it already.
    if (!first) asio::post(io_, [this] { runHanded(); });
}

void EventLoop::runHanded() {
    // Taken whole, then turned around into the order handed.
    HandedTask* task = nullptr;
    for (HandedTask* listed = handed_.exchange(nullptr, std::memory_order_acquire); listed;) {
        HandedTask* next = listed->nextHanded_;
        listed->nextHanded_ = task;
        task = listed;
        listed = next;
    }
    while (task) {
        // Read first: a task that has run may be gone, or handed again.
        HandedTask* next = task->nextHanded_;
        try {
            task->runHanded();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "vorlane-server: event loop: %s\n", error.what());
        }
        task = next;
    }
}

void EventLoop::clockJumped() {
    asio::post(io_, [this] { onTimer(); });
}

void EventLoop::arm() {
    const SteadyTime due = tasks_.empty() ? nextSweep_ : std::min(nextSweep_, tasks_.top().due);
    armedFor_ = due;
    const auto wait = std::max(due - clock_.now(), SteadyTime::duration::zero());
    timer_.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(wait));
    timer_.async_wait([this](const boost::system::error_code& ec) {
        if (ec != asio::error::operation_aborted) onTimer();
    });
}

void EventLoop::onTimer() {
    const SteadyTime now = clock_.now();
    if (now >= nextSweep_) {
        sweep(now);
        nextSweep_ = now + sweepEvery_;
    }
    while (!tasks_.empty() && tasks_.top().due <= now) {
        // Moved out before running: the task may add tasks of its own.
        std::function<void()> task = std::move(const_cast<Task&>(tasks_.top()).run);
        tasks_.pop();
        task();
    }
    arm();
}

void EventLoop::sweep(SteadyTime now) {
    for (Connection* connection = first_; connection;) {
        // Expiring may unlist the connection: step on first.
        Connection* next = connection->next_;
        if (connection->deadline_ <= now) {
            connection->deadline_ = SteadyTime::max();
            connection->expire();
        }
        connection = next;
    }
}

}  // namespace vx::server
