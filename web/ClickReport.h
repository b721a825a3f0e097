#pragma once
// Every click that went through the store-link redirect protocol, for the run summary under
// "clicks": the clicked item and the address the operating system was asked to open.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SummaryReporter.h"
#include "engine/core/WorldSystem.h"

namespace vx {
class World;
}

namespace VorlaneWeb {

class ClickReport final : public vx::WorldSystem, public vx::SummaryReporter {
public:
    struct Entry {
        std::string item;
        std::string url;
    };

    // The world's report, added to it when missing.
    static ClickReport& of(vx::World& world);

    void opened(std::string_view item, std::string_view url) { entries_.push_back({std::string(item), std::string(url)}); }
    const std::vector<Entry>& entries() const { return entries_; }

    std::string summaryKey() const override { return "clicks"; }
    void writeSummary(nlohmann::json& out) const override;

private:
    std::vector<Entry> entries_;
};

}  // namespace VorlaneWeb
