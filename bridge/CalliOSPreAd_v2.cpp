/*
 * Fills in the two server addresses at awake, each only while still empty, so a value set before
 * then is kept.
 */
#include "bridge/CalliOSPreAd_v2.h"

#include "engine/core/World.h"
#include "web/ServerHosts.h"

namespace VorlaneBridge {

void CalliOSPreAd_v2::awake() {
    const std::string& server = VorlaneWeb::ServerHosts::of(world()).iosAdServer;
    if (myPreADUrl.empty()) myPreADUrl = server + "/games/ad/pread/pread_quorvel.pl";
    if (myRedirectURL.empty()) myRedirectURL = server + "/games/ad/pread/redirect.pl";
}

}  // namespace VorlaneBridge
