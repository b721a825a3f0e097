#pragma once
// The device optimiser's verdict, for the run summary under "optimizer": whether the device
// was judged slow, at which level and divider, the resolution the app then runs at and the
// graphics quality level's name. The newest measurement wins; null until one was taken.
#include <optional>
#include <string>

#include "engine/core/SummaryReporter.h"
#include "engine/core/WorldSystem.h"

namespace vx {

class World;

class OptimizerReport final : public WorldSystem, public SummaryReporter {
public:
    struct Verdict {
        bool slow = false;
        int level = 0;
        float divider = 1;
        int width = 0;
        int height = 0;
        std::string quality;
    };

    // The world's report, added to it when missing.
    static OptimizerReport& of(World& world);

    void record(Verdict verdict) { verdict_ = std::move(verdict); }
    const std::optional<Verdict>& verdict() const { return verdict_; }

    std::string summaryKey() const override { return "optimizer"; }
    void writeSummary(nlohmann::json& out) const override;

private:
    std::optional<Verdict> verdict_;
};

}  // namespace vx
