#pragma once
// The rating prompt's log to the maker's server: the feedback text and the stars, posted with
// the app query fields to "/android/ad/feedback/rating.pl?". The reply is not used.
#include <cstdint>
#include <string>

namespace vx {

class World;

struct RatingLog {
    std::string feedback;
    int32_t stars = 0;  // 0 when none were given (or the player said "already done")
    int32_t tries = 0;
    int32_t imageShown = 0;
    bool debugOn = false;
};

// Sends the log. The request runs on a retrieval object kept across scene loads, so the scene
// change of a quit that follows at once does not cancel it; the object removes itself.
void sendRatingLog(World& world, RatingLog log);

}  // namespace vx
