/*
 * Adds one report to the world on the first request, so that recording and summary share it, and
 * writes its verdict as JSON.
 */
#include "shell/OptimizerReport.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace vx {

OptimizerReport& OptimizerReport::of(World& world) {
    if (auto* report = world.system<OptimizerReport>()) return *report;
    return world.addSystem(std::make_unique<OptimizerReport>());
}

void OptimizerReport::writeSummary(nlohmann::json& out) const {
    // Null tells an unmeasured run from a fast device, which has slow set to false.
    if (!verdict_) {
        out = nullptr;
        return;
    }
    const Verdict& v = *verdict_;
    out = {{"slow", v.slow}, {"level", v.level}, {"divider", v.divider},
           {"width", v.width}, {"height", v.height}, {"quality", v.quality}};
}

}  // namespace vx
