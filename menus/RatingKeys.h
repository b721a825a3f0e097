#pragma once
// The stored settings the two rating dialogs share, and the store page they send players to.
#include <string>
#include <string_view>

namespace vx {

class World;

namespace rating {

inline constexpr std::string_view kStartTime = "vlStartTime";
inline constexpr std::string_view kStars = "vlstars";
inline constexpr std::string_view kNoMoreSession = "vlratingNoMoreSession";
inline constexpr std::string_view kTries = "vlratingtries";
inline constexpr std::string_view kPositiveRater = "posrater";
inline constexpr std::string_view kStarsAlreadyDone = "vlstarsalreadydone";
inline constexpr std::string_view kPostad = "vlRatingPostad";

// "market://details?id=" + the app's bundle identifier (the default one while the global
// object does not know it yet).
std::string storePage(World& world);

}  // namespace rating

}  // namespace vx
