/*
 * Turns real time steps into clamped, scaled game time, and measures those steps from a steady
 * clock.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace vx {

void Time::advance(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++frameCount_;
    realtime_ += realSeconds;
    // Only the step is capped: with the defaults, a 2 second stall adds 2 to realtime_ but a third
    // to time_.
    unscaledDeltaTime_ = static_cast<float>(std::min<double>(realSeconds, maximumDeltaTime));
    deltaTime_ = unscaledDeltaTime_ * std::max(0.0f, timeScale);
    time_ += deltaTime_;
    // Exponential smoothing like a frame-rate meter: settles within a few dozen frames.
    if (frameCount_ == 1) smoothDeltaTime_ = unscaledDeltaTime_;
    else smoothDeltaTime_ += (unscaledDeltaTime_ - smoothDeltaTime_) * 0.1f;
}

double RealClock::nextDelta() {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
}

}  // namespace vx
