/*
 * Builds the JSON report of a run and writes it to disk. makeSummary() gathers the world's state
 * and log, merges in what other parts report, and adds the frame timings from
 * FrameStats::toJson(); writeSummary() turns the result into text.
 */
#include "app/Summary.h"

#include <algorithm>
#include <numeric>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

namespace vx::app {

// Without frames only the two totals are returned, since the figures below need at least one
// sample. The frame rate divides by wall time, network waits included, while the frame times leave
// them out.
nlohmann::json FrameStats::toJson(double wallSeconds) const {
    nlohmann::json t;
    t["wallSeconds"] = wallSeconds;
    t["networkWaitSeconds"] = networkWaitSeconds_;
    if (frameSeconds_.empty()) return t;
    if (wallSeconds > 0) t["framesPerSecond"] = static_cast<double>(frameSeconds_.size()) / wallSeconds;
    // Sorts a copy, because the first-frame figures further down need the recorded order.
    std::vector<double> sorted = frameSeconds_;
    std::sort(sorted.begin(), sorted.end());
    // Rounds the position down: with 11 frames, 0.95 * 10 = 9.5 picks index 9, the second longest.
    auto pct = [&](double p) { return sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))] * 1000.0; };
    t["frameMsMean"] = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size()) * 1000.0;
    t["frameMsP50"] = pct(0.5);
    t["frameMsP95"] = pct(0.95);
    t["frameMsMax"] = sorted.back() * 1000.0;
    // The first frame loads the first scene; the longest of the others is the steady spread.
    t["frameMsFirst"] = frameSeconds_.front() * 1000.0;
    if (frameSeconds_.size() > 1)
        t["frameMsMaxAfterFirst"] = *std::max_element(frameSeconds_.begin() + 1, frameSeconds_.end()) * 1000.0;
    return t;
}

nlohmann::json makeSummary(World& world, const FrameStats& stats, double wallSeconds, const nlohmann::json& extra) {
    nlohmann::json s;
    s["frames"] = world.time().frameCount();
    s["gameSeconds"] = world.time().timeAsDouble();
    s["scene"] = world.activeScene().name;
    s["seed"] = world.random().seed();
    nlohmann::json warnings = nlohmann::json::array(), errors = nlohmann::json::array();
    for (const LogEntry& e : world.log().entries()) {
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
        if (e.level == LogLevel::Error) errors.push_back(e.text);
    }
    s["warningCount"] = world.log().count(LogLevel::Warning);
    s["errorCount"] = world.log().count(LogLevel::Error);
    s["warnings"] = warnings;
    s["errors"] = errors;
    // A key in extra replaces one set above, but "timing" is written afterwards and cannot be
    // replaced.
    for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = it.value();
    s["timing"] = stats.toJson(wallSeconds);
    return s;
}

bool writeSummary(const std::string& path, const nlohmann::json& summary, std::string& error) {
    std::string text = summary.dump(2) + "\n";
    return writeFileAtomically(path, std::span<const char>(text.data(), text.size()), &error);
}

}  // namespace vx::app
