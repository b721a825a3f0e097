#include "shell/SceneLoadReport.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace vx {

namespace {

// Progress holds here once the scene is loaded and only waits to be allowed to activate.
constexpr float kLoadedProgress = 0.9f;

nlohmann::json timeOrNull(const std::optional<double>& t) { return t ? nlohmann::json(*t) : nlohmann::json(nullptr); }

}  // namespace

SceneLoadReport& SceneLoadReport::of(World& world) {
    if (auto* report = world.system<SceneLoadReport>()) return *report;
    return world.addSystem(std::make_unique<SceneLoadReport>(world));
}

SceneLoadReport::SceneLoadReport(World& world)
    : world_(world), loadedConnection_(world.sceneLoaded.add([this](const SceneInfo& s) { sceneActivated(s); })) {}

AsyncOperationPtr SceneLoadReport::loadAsync(int buildIndex) {
    AsyncOperationPtr operation = world_.loadSceneAsync(buildIndex);
    const BuildList& list = world_.buildList();
    const bool known = buildIndex >= 0 && buildIndex < static_cast<int>(list.size());
    // A load the world refused (not in the build list) is done at once and never activates.
    if (known) entries_.push_back({list[static_cast<size_t>(buildIndex)].name, buildIndex, {}, {}, operation});
    return operation;
}

void SceneLoadReport::noteProgress(Entry& entry) const {
    if (entry.loaded || !entry.operation) return;
    if (entry.operation->isDone() || entry.operation->progress() >= kLoadedProgress) entry.loaded = world_.time().timeAsDouble();
}

void SceneLoadReport::afterFrame(World&) {
    for (Entry& e : entries_)
        if (!e.activated) noteProgress(e);
}

void SceneLoadReport::sceneActivated(const SceneInfo& scene) {
    const double now = world_.time().timeAsDouble();
    for (Entry& e : entries_) {
        // A held load cannot be the one activating.
        if (e.activated || e.index != scene.buildIndex || !e.operation || !e.operation->allowSceneActivation) continue;
        if (!e.loaded) e.loaded = now;
        e.activated = now;
        return;
    }
    entries_.push_back({scene.name, scene.buildIndex, now, now, nullptr});
}

void SceneLoadReport::writeSummary(nlohmann::json& out) const {
    out = nlohmann::json::array();
    for (const Entry& e : entries_)
        out.push_back({{"scene", e.scene}, {"index", e.index}, {"loaded", timeOrNull(e.loaded)}, {"activated", timeOrNull(e.activated)}});
}

}  // namespace vx
