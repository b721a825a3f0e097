/*
 * Converts the close order to and from its setting text; the match is exact, and any other text
 * gives nullopt.
 */
#include "engine/sdk/AdCloseOrder.h"

namespace vx::sdk {

std::optional<AdCloseOrder> parseAdCloseOrder(std::string_view text) {
    if (text == "closed-first") return AdCloseOrder::ClosedFirst;
    if (text == "resume-first") return AdCloseOrder::ResumeFirst;
    return std::nullopt;
}

std::string_view adCloseOrderName(AdCloseOrder order) {
    return order == AdCloseOrder::ClosedFirst ? "closed-first" : "resume-first";
}

}  // namespace vx::sdk
