#pragma once
// Frame time as the components read it. The frame loop advances it once per frame with the
// real time that passed; time scale 0 freezes game time but not real time.
#include <chrono>
#include <cstdint>

namespace vx {

class Time {
public:
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    double realtimeAsDouble() const { return realtime_; }
    uint64_t frameCount() const { return frameCount_; }

    float timeScale = 1.0f;
    // A long stall (a breakpoint, a slow load) never turns into one huge game step.
    float maximumDeltaTime = 1.0f / 3.0f;

    void advance(double realSeconds);
    // Lets a test pretend the device is slow or fast without running that many frames.
    void setSmoothDeltaTime(float seconds) { smoothDeltaTime_ = seconds; }

private:
    double time_ = 0, realtime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 0;
    uint64_t frameCount_ = 0;
};

// Where the frame loop gets its real time step from.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nextDelta() = 0;
};

class RealClock final : public Clock {
public:
    double nextDelta() override;

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Tests and headless runs: every frame lasts exactly step seconds.
class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
    double nextDelta() override { return step_; }
    double step() const { return step_; }

private:
    double step_;
};

}  // namespace vx
