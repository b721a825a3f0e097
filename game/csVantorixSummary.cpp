/*
 * Writes the finished runs, the current phase and the saved bests as JSON. Each run receives the
 * phases that began after the previous run's end and no later than its own, which relies on
 * finishedRuns_ being in order of time; later phases appear under no run.
 */
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/csVantorix.h"

namespace vx {

void csVantorix::writeSummary(nlohmann::json& out) const {
    nlohmann::json runs = nlohmann::json::array();
    // Below zero, so that a phase starting at time 0 passes the strict comparison for the first
    // run.
    float previousEnd = -1;
    for (const RunRecord& r : finishedRuns_) {
        // A run's phases: from the end of the one before (title, countdown) to its death.
        nlohmann::json phases = nlohmann::json::array();
        for (const PhaseMark& p : phaseHistory_)
            if (p.startTime > previousEnd && p.startTime <= r.endTime)
                phases.push_back({{"phase", gamePhaseName(p.phase)}, {"start", p.startTime}});
        runs.push_back({{"start", r.startTime}, {"end", r.endTime}, {"cells", r.cells}, {"distance", r.distance},
                        {"coins", r.coins}, {"enemies", r.enemies}, {"points", r.points},
                        {"dieReason", r.dieReason}, {"phases", phases}});
        previousEnd = r.endTime;
    }
    out["runs"] = runs;
    out["phase"] = gamePhaseName(phase());
    Prefs& prefs = world().prefs();
    nlohmann::json bests;
    for (const char* key : {"m_distanceRun", "m_generalScore", "m_coinsCollected", "bestScorePointsCounter", "m_enemiesCollected"})
        bests[key] = prefs.getFloat(key);
    out["bests"] = bests;
}

}  // namespace vx
