#pragma once
// The Android platform as the engine's Java bridge reaches it: the default locale's
// three-letter language code, the Play services availability check, the current activity's
// package name and starting an activity with an intent. On the desktop the services answer
// from the platform facts; `available` false plays a platform without the Java bridge, where
// every call throws as the bridge's own calls would.
//
// The app-details settings intent opens the app's own settings on the desktop: its
// persistent data directory, handed to the operating system through Platform::openUrl.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace vx {

class World;

// What a call through the bridge throws (a Java exception on a phone).
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Intent {
    static constexpr std::string_view kApplicationDetailsSettings = "android.settings.APPLICATION_DETAILS_SETTINGS";
    static constexpr std::string_view kCategoryDefault = "android.intent.category.DEFAULT";
    static constexpr int32_t kFlagActivityNewTask = 0x10000000;

    std::string action;
    std::string data;  // the data URI, "scheme:scheme-specific-part#fragment"
    std::vector<std::string> categories;
    int32_t flags = 0;
};

// Uri.fromParts: "scheme:part", with "#fragment" when the fragment is not empty.
std::string uriFromParts(std::string_view scheme, std::string_view part, std::string_view fragment);

class JavaBridge final : public WorldSystem {
public:
    static constexpr int kPlayServicesSuccess = 0;
    static constexpr int kPlayServicesMissing = 1;

    explicit JavaBridge(World& world) : world_(world) {}
    // The world's bridge, added to it when missing.
    static JavaBridge& of(World& world);

    bool available = true;
    // The installed app's package name.
    std::string packageName = "com.vorlane.testapp";
    // What the availability check answers.
    int playServicesResult = kPlayServicesSuccess;

    // java.util.Locale.getDefault().getISO3Language(): the platform's three-letter code.
    // Throws when the locale has none (MissingResourceException) or without the bridge.
    std::string defaultLocaleISO3Language() const;
    // GoogleApiAvailability.isGooglePlayServicesAvailable for the current activity.
    int isGooglePlayServicesAvailable() const;
    // The current activity's package name.
    std::string currentActivityPackageName() const;
    // Starts an activity from the current one. Only the app-details settings of this app are
    // known to the desktop; any other intent throws (ActivityNotFoundException).
    void startActivity(const Intent& intent);

    const std::vector<Intent>& startedActivities() const { return started_; }

private:
    void requireBridge() const;

    World& world_;
    std::vector<Intent> started_;
};

}  // namespace vx
