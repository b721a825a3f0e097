/*
 * Gives the process one shared real clock, and lets a manual clock notify its registered watchers
 * when it moves.
 */
#include "server/Clock.h"

#include <algorithm>

namespace vx::server {

std::int64_t SystemClock::epochMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<Clock> systemClock() {
    // Stateless: one instance serves every server of the process.
    static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

void ManualClock::watch(Watcher& watcher) {
    std::lock_guard lock(mutex_);
    watchers_.push_back(&watcher);
}

void ManualClock::unwatch(Watcher& watcher) {
    std::lock_guard lock(mutex_);
    std::erase(watchers_, &watcher);
}

void ManualClock::advance(std::chrono::milliseconds step) {
    // Both times move before the watchers are called, so one that reads the clock in clockJumped
    // sees the new time. The calls run under mutex_, so clockJumped must not call watch or
    // unwatch.
    sinceStart_ += std::chrono::nanoseconds(step).count();
    epochMs_ += step.count();
    std::lock_guard lock(mutex_);
    for (Watcher* watcher : watchers_) watcher->clockJumped();
}

}  // namespace vx::server
