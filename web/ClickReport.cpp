/*
 * Keeps one click list per world, made on the first call of `of`, and writes it out as JSON.
 */
#include "web/ClickReport.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace VorlaneWeb {

ClickReport& ClickReport::of(vx::World& world) {
    if (auto* s = world.system<ClickReport>()) return *s;
    return world.addSystem(std::make_unique<ClickReport>());
}

void ClickReport::writeSummary(nlohmann::json& out) const {
    // Set first, so a run without clicks gives [] whatever `out` held.
    out = nlohmann::json::array();
    for (const Entry& e : entries_) out.push_back({{"item", e.item}, {"url", e.url}});
}

}  // namespace VorlaneWeb
