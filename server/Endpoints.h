#pragma once
// The server's endpoints by URL path, for the three platforms. Paths below a platform root
// that are no endpoint are picture files (icons, banners, pages).
#include <cstddef>
#include <optional>
#include <string_view>

namespace vx::server {

enum class EndpointKind {
    order,         // slot order of the ad player
    adPlayed,      // ad-played log; replies the gap in seconds
    houseBanner,   // downloaded house banner
    interstitial,  // in-house interstitial page
    interstitialRedirect,
    preRoll,
    postRoll,
    preRollRedirect,  // pre-roll and post-roll clicks
    ageLog,
    appList,
    appRedirect,  // app icon clicks and house banner clicks
    shopList,
    shopRedirect,
    moreApps,
    rating,
};

inline constexpr std::size_t kEndpointKindCount = static_cast<std::size_t>(EndpointKind::rating) + 1;

struct Endpoint {
    EndpointKind kind;
    std::string_view platformRoot;  // "/android/ad/", "/games/ad/" or "/games/wp/ad/"
};

std::optional<Endpoint> findEndpoint(std::string_view path);

// The platform root a path lies below, or "" when none.
std::string_view platformRootOf(std::string_view path);

}  // namespace vx::server
