/*
 * Keeps a time-stamped list of screen openings in the world. shown() appends an entry and closed()
 * stamps its end time; both rely on openEntry() to find the entry still open under a name.
 * writeSummary() turns the list into a JSON array.
 */
#include "shell/ScreenReport.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace vx {

ScreenReport& ScreenReport::of(World& world) {
    if (auto* s = world.system<ScreenReport>()) return *s;
    return world.addSystem(std::make_unique<ScreenReport>(world));
}

ScreenReport::Entry* ScreenReport::openEntry(std::string_view screen) {
    // Searches from the back, so a screen shown again after closing yields its latest entry.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->screen == screen && !it->closed) return &*it;
    return nullptr;
}

void ScreenReport::shown(std::string_view screen) {
    // Keeps at most one open entry per name; a repeated show keeps the first time.
    if (openEntry(screen)) return;
    entries_.push_back({std::string(screen), world_.time().timeAsDouble(), std::nullopt});
}

void ScreenReport::closed(std::string_view screen) {
    if (Entry* e = openEntry(screen)) e->closed = world_.time().timeAsDouble();
}

bool ScreenReport::isOpen(std::string_view screen) const {
    // The cast only reaches the non-const lookup; nothing is modified.
    return const_cast<ScreenReport*>(this)->openEntry(screen) != nullptr;
}

void ScreenReport::writeSummary(nlohmann::json& out) const {
    out = nlohmann::json::array();
    for (const Entry& e : entries_)
        out.push_back({{"screen", e.screen},
                       {"shown", e.shown},
                       {"closed", e.closed ? nlohmann::json(*e.closed) : nlohmann::json(nullptr)}});
}

}  // namespace vx
