#pragma once
// The maker's server hosts (scheme and host, no trailing "/"), one per platform, plus the
// Android server's second host used after a TLS failure, and the Windows Phone store's link
// prefix that the retrieval never follows. The app sets them at start-up (for the embedded
// server they hold its loopback address); they are the same for every request of the run.
#include <string>

namespace vx {
class World;
}

namespace VorlaneWeb {

struct ServerHosts {
    std::string androidAdServer = "https://ads.vorlane.example";
    std::string androidSslServer = "https://ssl.vorlane.example";
    std::string iosAdServer = "https://ads.vorlane.example";
    std::string windowsAdServer = "https://ads.vorlane.example";
    std::string windowsPhoneStoreUrlPrefix = "http://windowsphone.com/s?appid=";

    static ServerHosts& of(vx::World& world);
};

// The authority of a URL ("host" or "host:port"): the text after "://" up to the next "/".
std::string hostOf(const std::string& url);

}  // namespace VorlaneWeb
