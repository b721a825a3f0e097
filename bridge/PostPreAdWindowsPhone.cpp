/*
 * Keeps the component enabled only on a Windows Store player or in a desktop editor. There awake
 * fills the addresses that are still empty; elsewhere it switches itself off and leaves them
 * untouched.
 */
#include "bridge/PostPreAdWindowsPhone.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "web/ServerHosts.h"

namespace VorlaneBridge {
namespace {

void defaultTo(std::string& url, const std::string& server, const char* path) {
    if (url.empty()) url = server + path;
}

}  // namespace

void PostPreAdWindowsPhone::awake() {
    const vx::RuntimePlatform platform = world().platform().runtimePlatform;
    if (!vx::isWindowsStorePlayer(platform) && platform != vx::RuntimePlatform::WindowsEditor &&
        platform != vx::RuntimePlatform::OSXEditor) {
        setEnabled(false);
        return;
    }
    const std::string& server = VorlaneWeb::ServerHosts::of(world()).windowsAdServer;
    defaultTo(myPreADUrl, server, "/games/wp/ad/pread/pread.pl");
    defaultTo(myRedirectURL, server, "/games/wp/ad/pread/redirect.pl");
    defaultTo(myPostADUrl, server, "/games/wp/ad/postad/postad.pl");
    // Same path as myRedirectURL, so the two are equal when both start empty.
    defaultTo(myPostRedirectURL, server, "/games/wp/ad/pread/redirect.pl");
}

}  // namespace VorlaneBridge
