#pragma once
// What one finished run scored, as the run summary reports it.
#include <string>

namespace vx {

struct RunRecord {
    float startTime = 0;  // game time of the run start
    float endTime = 0;    // game time of the death
    int cells = 0;        // cells completed
    float distance = 0;   // m_distanceRun
    float coins = 0;
    float enemies = 0;
    float points = 0;
    std::string dieReason;
};

}  // namespace vx
