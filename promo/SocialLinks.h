#pragma once
// The maker's pages on the social networks that the social-network menu links to, as one set of
// configuration values for the app run (like the server hosts).
#include <string>

namespace vx {

class World;

struct SocialLinks {
    std::string facebookPageUrl = "https://www.facebook.com/VorlaneGames";
    // The same page in the Facebook app's own link scheme.
    std::string facebookAppPageUrl = "fb://facewebmodal/f?href=https://www.facebook.com/VorlaneGames";
    std::string twitterPageUrl = "https://twitter.com/VorlaneGames";
    std::string youtubeChannelUrl = "https://www.youtube.com/@VorlaneGames";

    static SocialLinks& of(World& world);
};

}  // namespace vx
