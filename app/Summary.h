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

class FrameStats {
public:
    void add(double seconds) { frameSeconds_.push_back(seconds); }
    nlohmann::json toJson(double wallSeconds) const;

private:
    std::vector<double> frameSeconds_;
};

// Parts that have something to report add it under their own key.
nlohmann::json makeSummary(World& world, const FrameStats& stats, double wallSeconds, const nlohmann::json& extra);
bool writeSummary(const std::string& path, const nlohmann::json& summary, std::string& error);

}  // namespace vx::app
