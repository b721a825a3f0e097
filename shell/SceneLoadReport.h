#pragma once
// The scene changes of a run, for the run summary under "scenes": one entry per scene load,
// in the order started, with the game time the scene was loaded (ready to activate) and the
// time it became the active scene (null while still open). Background loads go through
// loadAsync() so that their entry opens when they start; a scene opened any other way gets
// its entry when it activates, loaded and activated at once.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SummaryReporter.h"
#include "engine/core/WorldSystem.h"
#include "engine/scene/SceneTypes.h"

namespace vx {

class World;

class SceneLoadReport final : public WorldSystem, public SummaryReporter {
public:
    struct Entry {
        std::string scene;
        int index = -1;
        std::optional<double> loaded;
        std::optional<double> activated;
        AsyncOperationPtr operation;  // null for a scene opened directly
    };

    // The world's report, added to it when missing (not from inside a system's callback).
    static SceneLoadReport& of(World& world);

    explicit SceneLoadReport(World& world);

    // Starts the background load of a build index and opens its entry.
    AsyncOperationPtr loadAsync(int buildIndex);

    const std::vector<Entry>& entries() const { return entries_; }

    void afterFrame(World& world) override;
    std::string summaryKey() const override { return "scenes"; }
    void writeSummary(nlohmann::json& out) const override;

private:
    void sceneActivated(const SceneInfo& scene);
    void noteProgress(Entry& entry) const;

    World& world_;
    std::vector<Entry> entries_;
    Event<const SceneInfo&>::Connection loadedConnection_;
};

}  // namespace vx
