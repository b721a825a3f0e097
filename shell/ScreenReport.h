#pragma once
// What the framework's full-screen pages and dialogs did in a run, for the run summary under
// "screens": one entry per time a screen was shown, in the order shown, with the game time it
// was shown and closed (null while it is still open). Every page and dialog reports itself:
//     ScreenReport::of(world()).shown("quitMenu");   ...   ScreenReport::of(world()).closed("quitMenu");
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SummaryReporter.h"
#include "engine/core/WorldSystem.h"

namespace vx {

class World;

class ScreenReport final : public WorldSystem, public SummaryReporter {
public:
    struct Entry {
        std::string screen;
        double shown = 0;
        std::optional<double> closed;
    };

    // The world's report, added to it when missing.
    static ScreenReport& of(World& world);

    explicit ScreenReport(World& world) : world_(world) {}

    // A screen came up. Showing one that is already open changes nothing.
    void shown(std::string_view screen);
    // The newest open entry of that screen closes; nothing happens when none is open.
    void closed(std::string_view screen);
    bool isOpen(std::string_view screen) const;

    const std::vector<Entry>& entries() const { return entries_; }

    std::string summaryKey() const override { return "screens"; }
    void writeSummary(nlohmann::json& out) const override;

private:
    Entry* openEntry(std::string_view screen);

    World& world_;
    std::vector<Entry> entries_;
};

}  // namespace vx
