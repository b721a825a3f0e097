#pragma once
// The analytics service: events with one string parameter. Each event is appended as one JSON
// line ({"event": ..., "parameter": ..., "value": ...}) to a file in the data directory and kept
// in memory so that tests and the run summary can read them. Components find it with
// world().system<Analytics>() and log nothing when the app runs without it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace vx {

class World;

struct AnalyticsEvent {
    std::string name;
    std::string parameterName;
    std::string value;
    bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics final : public WorldSystem {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    explicit Analytics(std::filesystem::path file) : file_(std::move(file)) {}
    // Logging to kFileName in the world's persistent data directory.
    static std::unique_ptr<Analytics> forWorld(World& world);

    void logEvent(std::string_view name, std::string_view parameterName, std::string_view value);

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    const std::filesystem::path& file() const { return file_; }
    // False once a line could not be written (the event is still kept in memory).
    bool fileHealthy() const { return fileHealthy_; }

private:
    std::filesystem::path file_;
    std::vector<AnalyticsEvent> events_;
    bool fileHealthy_ = true;
};

}  // namespace vx
