/*
 * Maps a request path to the kind of endpoint it asks for and to the path root of its platform.
 * findEndpoint matches whole paths against a fixed table, while platformRootOf looks only at how a
 * path begins, so it also answers for paths outside the table. Both read constants alone and may
 * run on many threads at once.
 */
#include "server/Endpoints.h"

#include <array>
#include <utility>

namespace vx::server {
namespace {

// Each root ends in a slash because pictureUrl appends a relative path straight to it. The views
// point at string literals, so they stay valid wherever they are copied.
constexpr std::string_view kAndroid = "/android/ad/";
constexpr std::string_view kIos = "/games/ad/";
constexpr std::string_view kWindows = "/games/wp/ad/";

struct Route {
    std::string_view path;
    Endpoint endpoint;
};

using K = EndpointKind;

// Script names differ between platforms, as with pread.pl and pread_quorvel.pl, so each path is
// spelled out instead of being built from root and kind. The root in a row must match the start of
// its path, since picture URLs are made from it. Some kinds have no row for a platform: postRoll
// has none under /games/ad/.
constexpr std::array kRoutes{
    Route{"/android/ad/videoad/videoad_quorvel_android.pl", {K::order, kAndroid}},
    Route{"/games/ad/videoad/videoad_quorvel_iphone.pl", {K::order, kIos}},
    Route{"/games/wp/ad/videoad/videoad_quorvel_wp.pl", {K::order, kWindows}},
    Route{"/android/ad/videoad/adnw_quorvel.pl", {K::adPlayed, kAndroid}},
    Route{"/games/ad/videoad/adnw_quorvel.pl", {K::adPlayed, kIos}},
    Route{"/games/wp/ad/videoad/adnw_quorvel.pl", {K::adPlayed, kWindows}},
    Route{"/android/ad/houseads/houseads.pl", {K::houseBanner, kAndroid}},
    Route{"/android/ad/interstitial/interstitial_quorvel.pl", {K::interstitial, kAndroid}},
    Route{"/games/ad/interstitial/interstitial.pl", {K::interstitial, kIos}},
    Route{"/games/wp/ad/interstitial/interstitial.pl", {K::interstitial, kWindows}},
    Route{"/android/ad/interstitial/interstitial_redirect_quorvel.pl", {K::interstitialRedirect, kAndroid}},
    Route{"/games/ad/interstitial/interstitial_redirect.pl", {K::interstitialRedirect, kIos}},
    Route{"/games/wp/ad/interstitial/interstitial_redirect.pl", {K::interstitialRedirect, kWindows}},
    Route{"/android/ad/pread/pread.pl", {K::preRoll, kAndroid}},
    Route{"/games/ad/pread/pread_quorvel.pl", {K::preRoll, kIos}},
    Route{"/games/wp/ad/pread/pread.pl", {K::preRoll, kWindows}},
    Route{"/android/ad/postad/postad.pl", {K::postRoll, kAndroid}},
    Route{"/games/wp/ad/postad/postad.pl", {K::postRoll, kWindows}},
    Route{"/android/ad/pread/redirect.pl", {K::preRollRedirect, kAndroid}},
    Route{"/games/ad/pread/redirect.pl", {K::preRollRedirect, kIos}},
    Route{"/games/wp/ad/pread/redirect.pl", {K::preRollRedirect, kWindows}},
    Route{"/android/ad/pread/age_gate.pl", {K::ageLog, kAndroid}},
    Route{"/android/ad/appspot/appspot_list.pl", {K::appList, kAndroid}},
    Route{"/games/ad/appspot/appspot_list.pl", {K::appList, kIos}},
    Route{"/games/wp/ad/appspot/appspot_list.pl", {K::appList, kWindows}},
    Route{"/android/ad/appspot/redirect.pl", {K::appRedirect, kAndroid}},
    Route{"/games/ad/appspot/redirect.pl", {K::appRedirect, kIos}},
    Route{"/games/wp/ad/appspot/redirect.pl", {K::appRedirect, kWindows}},
    Route{"/android/ad/shopspot/shopspot_list.pl", {K::shopList, kAndroid}},
    Route{"/games/ad/shopspot/shopspot_list.pl", {K::shopList, kIos}},
    Route{"/games/wp/ad/shopspot/shopspot_list.pl", {K::shopList, kWindows}},
    Route{"/android/ad/shopspot/redirect.pl", {K::shopRedirect, kAndroid}},
    Route{"/games/ad/shopspot/redirect.pl", {K::shopRedirect, kIos}},
    Route{"/games/wp/ad/shopspot/redirect.pl", {K::shopRedirect, kWindows}},
    Route{"/android/ad/quit/more_apps.pl", {K::moreApps, kAndroid}},
    Route{"/android/ad/feedback/rating.pl", {K::rating, kAndroid}},
};

}  // namespace

std::optional<Endpoint> findEndpoint(std::string_view path) {
    for (const Route& route : kRoutes) {
        // The match is exact and case-sensitive, so a query must be cut off beforehand. Were a
        // path listed twice, the first row would win.
        if (route.path == path) return route.endpoint;
    }
    return std::nullopt;
}

std::string_view platformRootOf(std::string_view path) {
    for (const std::string_view root : {kAndroid, kWindows, kIos}) {
        // No root is a prefix of another, so the order of the tests does not matter:
        // "/games/wp/ad/x" fails "/games/ad/" at the "w".
        if (path.starts_with(root)) return root;
    }
    return {};
}

}  // namespace vx::server
