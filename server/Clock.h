#pragma once
// Where the server reads time: event times (wall clock), request deadlines, fault delays and the
// content recheck interval (steady clock). `SystemClock` is the real one; `ManualClock` moves
// only when told to, so tests step through a 3 s delay or a 10 s deadline at once.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vx::server {

using SteadyTime = std::chrono::steady_clock::time_point;

class Clock {
public:
    // Told when the clock jumps (a manual clock advanced); a real clock never jumps.
    class Watcher {
    public:
        virtual void clockJumped() = 0;

    protected:
        ~Watcher() = default;
    };

    virtual ~Clock() = default;
    virtual SteadyTime now() const = 0;
    virtual std::int64_t epochMs() const = 0;  // milliseconds since the Unix epoch
    virtual void watch(Watcher&) {}
    virtual void unwatch(Watcher&) {}
};

class SystemClock final : public Clock {
public:
    SteadyTime now() const override { return std::chrono::steady_clock::now(); }
    std::int64_t epochMs() const override;
};

// The clock every server uses unless it is given one.
std::shared_ptr<Clock> systemClock();

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t epochMs = 1'700'000'000'000) : epochMs_(epochMs) {}

    SteadyTime now() const override { return SteadyTime(std::chrono::nanoseconds(sinceStart_.load())); }
    std::int64_t epochMs() const override { return epochMs_.load(); }
    void watch(Watcher& watcher) override;
    void unwatch(Watcher& watcher) override;

    // Moves both clocks forward and tells every watcher (on the calling thread).
    void advance(std::chrono::milliseconds step);

private:
    std::atomic<std::int64_t> sinceStart_{std::chrono::nanoseconds(std::chrono::hours(1)).count()};
    std::atomic<std::int64_t> epochMs_;
    std::mutex mutex_;
    std::vector<Watcher*> watchers_;
};

}  // namespace vx::server
