#pragma once
// The JSON summary of a run. Everything but the "timing" object is a pure function of the
// build, the seed and the input, so two summaries of the same run can be diffed.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vx {
class World;
}

namespace vx::app {

// The frames' own cost: a headless run's waits for its network transfers (lock-step) are left
// out of each frame and reported apart, so that the figures show what the frame itself costs.
class FrameStats {
public:
    void add(double seconds, double networkWaitSeconds = 0) {
        frameSeconds_.push_back(seconds - networkWaitSeconds);
        networkWaitSeconds_ += networkWaitSeconds;
    }
    nlohmann::json toJson(double wallSeconds) const;

private:
    std::vector<double> frameSeconds_;
    double networkWaitSeconds_ = 0;
};

// Parts that have something to report add it under their own key.
nlohmann::json makeSummary(World& world, const FrameStats& stats, double wallSeconds, const nlohmann::json& extra);
bool writeSummary(const std::string& path, const nlohmann::json& summary, std::string& error);

}  // namespace vx::app
