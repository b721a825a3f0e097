/*
 * Finds the run's set of server hosts and cuts the host out of an address.
 */
#include "web/ServerHosts.h"

#include "shell/RunState.h"

namespace VorlaneWeb {

ServerHosts& ServerHosts::of(vx::World& world) { return vx::runState<ServerHosts>(world); }

std::string hostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = url.find('/', start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace VorlaneWeb
