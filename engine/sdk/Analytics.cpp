#include "engine/sdk/Analytics.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace vx {

std::unique_ptr<Analytics> Analytics::forWorld(World& world) {
    return std::make_unique<Analytics>(std::filesystem::path(world.platform().persistentDataPath()) / kFileName);
}

void Analytics::logEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    AnalyticsEvent event{std::string(name), std::string(parameterName), std::string(value)};
    // The log only grows, so a line is appended in one write; a torn last line after a crash
    // costs one event and leaves the earlier lines readable.
    const nlohmann::json line = {{"event", event.name}, {"parameter", event.parameterName}, {"value", event.value}};
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) fileHealthy_ = false;
    events_.push_back(std::move(event));
}

}  // namespace vx
