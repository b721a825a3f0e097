#pragma once
// The runtime permissions the maker's apps use ("RECORD_AUDIO", "WRITE_EXTERNAL_STORAGE",
// "READ_EXTERNAL_STORAGE", exactly so), checked and asked for through the runtime-permission
// plugin. Class-wide operations.
#include <string>
#include <string_view>

namespace vx {
class World;
}

namespace VorlaneBridge {

class VLPermission {
public:
    static bool isAccepted(std::string_view permissionType);
    // "android.permission." + the type.
    static std::string androidName(std::string_view permissionType);

    // Asks the user (the system dialog pauses the app) and answers whether it was granted;
    // false for a type that is not accepted, without asking.
    static bool askPermission(vx::World& world, std::string_view permissionType);
    // "denied", "granted", "shouldask", or "" (a type that is not accepted, an unknown state).
    static std::string checkPermission(vx::World& world, std::string_view permissionType);
};

}  // namespace VorlaneBridge
