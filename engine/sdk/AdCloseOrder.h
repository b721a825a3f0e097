#pragma once
// In which order the app hears that a full-screen advertisement has gone: the SDK's "closed"
// event before the app's resume, or the resume first. Phones do both, so it is a setting.
#include <optional>
#include <string_view>

namespace vx::sdk {

enum class AdCloseOrder { ClosedFirst, ResumeFirst };

// "closed-first" or "resume-first".
std::optional<AdCloseOrder> parseAdCloseOrder(std::string_view text);
std::string_view adCloseOrderName(AdCloseOrder order);

}  // namespace vx::sdk
