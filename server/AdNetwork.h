#pragma once
// The ad network behind the game's mobile-ads stand-in. One POST to kAdNetworkLoadPath asks for
// one advertisement of one ad unit; the reply is a small JSON object:
//   filled:     {"fill": true, "ad_id": ..., "picture": address, "seconds": n, "title": ..., "click": link}
//   not filled: {"fill": false, "error": message}
// The content's "adnetwork" section gives per ad unit its fill rate, the delay of the reply, the
// failure message, the advertisement's pictures (portrait and landscape) and its length:
//   "adnetwork": {"units": {"<unit id>": {"fill_rate": 0.9, "delay_ms": 150, "failure": "No fill",
//                                         "picture": "adnetwork/a.png", "picture_landscape": "adnetwork/a_l.png",
//                                         "seconds": 5, "title": "Sky Run", "click": "market://details?id=..."}},
//                 "default_unit": { ...the same, for units not listed... }}
// Form fields the stand-in sends: "ad_unit", "format" ("interstitial" or "rewarded"), "load" (this
// unit's load number in the app run, from 1), "orientation" ("portrait" or "landscape"),
// "child_directed" ("true"/"false" when the request sets the tag), "test_device" (repeated), and
// every request extra as "extra:" + key. The router logs all of them like any POST.
#include "server/AppContent.h"
#include "server/FormFields.h"
#include "server/Reply.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vx::server {

inline constexpr std::string_view kAdNetworkLoadPath = "/adnetwork/load";

// The reply to an ad load, or nothing when `path` is not the ad network's.
std::optional<Reply> adNetworkReply(std::string_view path, const FormFields& fields, const AppContent& content,
                                    std::string_view baseUrl);

// Whether the n-th load (from 1) of a unit is filled: of the first n loads, ceil(n * rate) are,
// the first one included whenever the rate is above 0. Deterministic, so runs repeat.
bool adLoadFills(double fillRate, std::int64_t load);

}  // namespace vx::server
