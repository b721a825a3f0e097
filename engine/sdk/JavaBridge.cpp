/*
 * Answers the app's calls to the Java side from settable fields and platform facts. The queries
 * and startActivity() pass requireBridge() first, so clearing `available` makes them throw before
 * anything else happens; of() and uriFromParts() work without it.
 */
#include "engine/sdk/JavaBridge.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace vx {

// The parts are joined without escaping: "package", "a.b" and an empty fragment give
// "package:a.b".
std::string uriFromParts(std::string_view scheme, std::string_view part, std::string_view fragment) {
    std::string uri = std::string(scheme) + ":" + std::string(part);
    if (!fragment.empty()) uri += "#" + std::string(fragment);
    return uri;
}

JavaBridge& JavaBridge::of(World& world) {
    if (auto* bridge = world.system<JavaBridge>()) return *bridge;
    return world.addSystem(std::make_unique<JavaBridge>(world));
}

void JavaBridge::requireBridge() const {
    if (!available) throw JavaException("java.lang.UnsatisfiedLinkError: no Java bridge on this platform");
}

std::string JavaBridge::defaultLocaleISO3Language() const {
    requireBridge();
    const std::string& code = world_.platform().localeLanguageCode;
    // An empty code is refused here too.
    if (code.size() != 3)
        throw JavaException("java.util.MissingResourceException: Couldn't find 3-letter language code for " + code);
    return code;
}

int JavaBridge::isGooglePlayServicesAvailable() const {
    requireBridge();
    return playServicesResult;
}

std::string JavaBridge::currentActivityPackageName() const {
    requireBridge();
    return packageName;
}

void JavaBridge::startActivity(const Intent& intent) {
    requireBridge();
    // Action and data must both match, with the data built from the current packageName;
    // categories and flags are not checked.
    const bool ownSettings = intent.action == Intent::kApplicationDetailsSettings &&
                             intent.data == uriFromParts("package", packageName, "");
    if (!ownSettings)
        throw JavaException("android.content.ActivityNotFoundException: No Activity found to handle Intent { act=" +
                            intent.action + " dat=" + intent.data + " }");
    // Recorded before the open, so startedActivities() also lists an intent whose page failed to
    // open, but not one refused above.
    started_.push_back(intent);
    Platform& platform = world_.platform();
    if (!platform.openUrl("file://" + platform.persistentDataPath()))
        throw JavaException("android.content.ActivityNotFoundException: the settings page could not be opened");
}

}  // namespace vx
