/*
 * Builds a redirect request with fixed fields and finishes when VorlaneWeb::getRedirect() does;
 * the strings come by value, so they survive suspension.
 */
#include "promo/MoreAppsRedirect.h"

#include "web/getRedirect.h"

namespace vx {

Task moreAppsRedirect(World& world, std::string url, std::string item) {
    VorlaneWeb::RedirectRequest request;
    request.endpoint = std::move(url);
    request.ownFields = {{"pl", "y"}, {"os", "android"}, {"appquitmenu", "appquitmenu"}};
    request.timeout1 = 5;
    request.timeout2 = 15;
    request.item = std::move(item);
    co_await VorlaneWeb::getRedirect(world, std::move(request));
}

}  // namespace vx
