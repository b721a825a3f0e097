#pragma once
// A component that has something to say in the run summary (--summary) adds this interface;
// the app collects what every active reporter writes under its own key.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vx {

class SummaryReporter {
public:
    virtual ~SummaryReporter() = default;
    virtual std::string summaryKey() const = 0;
    virtual void writeSummary(nlohmann::json& out) const = 0;
};

}  // namespace vx
