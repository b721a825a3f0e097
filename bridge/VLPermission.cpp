/*
 * Checks the type against one short list before either operation reaches the plugin, then hands
 * over the full Android name. Matching is exact, so "record_audio" is refused.
 */
#include "bridge/VLPermission.h"

#include "bridge/QuitMenuResume.h"
#include "engine/core/World.h"
#include "engine/sdk/RuntimePermissions.h"

namespace VorlaneBridge {

bool VLPermission::isAccepted(std::string_view type) {
    return type == "RECORD_AUDIO" || type == "WRITE_EXTERNAL_STORAGE" || type == "READ_EXTERNAL_STORAGE";
}

std::string VLPermission::androidName(std::string_view type) { return "android.permission." + std::string(type); }

bool VLPermission::askPermission(vx::World& world, std::string_view type) {
    if (!isAccepted(type)) return false;
    vx::RuntimePermissions& plugin = vx::RuntimePermissions::of(world);
    const std::string name = androidName(type);
    // ShouldAsk is the state in which a system dialog is to be expected, so the flag is set just
    // for it and before the request. Set without a dialog, it would suppress the resume picture
    // after some later, unrelated pause.
    if (plugin.check(name) == vx::PermissionState::ShouldAsk)
        if (vx::SceneObject* quit = world.find("Quit Menu"))
            if (bool* flag = doNotShowResume(*quit)) *flag = true;
    return plugin.request(name) == vx::PermissionState::Granted;
}

std::string VLPermission::checkPermission(vx::World& world, std::string_view type) {
    if (!isAccepted(type)) return "";
    switch (vx::RuntimePermissions::of(world).check(androidName(type))) {
        case vx::PermissionState::Denied: return "denied";
        case vx::PermissionState::Granted: return "granted";
        case vx::PermissionState::ShouldAsk: return "shouldask";
    }
    return "";
}

}  // namespace VorlaneBridge
