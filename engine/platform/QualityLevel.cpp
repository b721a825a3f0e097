/*
 * Builds the preset table anew on each call, with limits that never shrink from one level to the
 * next.
 */
#include "engine/platform/QualityLevel.h"

namespace vx {

std::vector<QualityLevel> defaultQualityLevels() {
    constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    return {{"Fastest", 1, 80},  {"Fast", 1, 120},          {"Simple", 2, 180},
            {"Good", 4, 400},    {"Beautiful", 4, kUnlimited}, {"Fantastic", 4, kUnlimited}};
}

}  // namespace vx
