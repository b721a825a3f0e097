/*
 * Opens the app's own settings page through an Android intent, then hides the explanation screen,
 * also when a Java exception stopped the page from opening.
 */
#include "bridge/permissionTools.h"

#include "engine/core/World.h"
#include "engine/sdk/JavaBridge.h"

namespace VorlaneBridge {

void permissionTools::goToSettings() {
    try {
        vx::JavaBridge& bridge = vx::JavaBridge::of(world());
        vx::Intent intent;
        intent.action = vx::Intent::kApplicationDetailsSettings;
        // The package URI tells the system which app's page to show.
        intent.data = vx::uriFromParts("package", bridge.currentActivityPackageName(), "");
        intent.categories.emplace_back(vx::Intent::kCategoryDefault);
        intent.flags = vx::Intent::kFlagActivityNewTask;
        bridge.startActivity(intent);
    } catch (const vx::JavaException&) {
        // No settings page to go to: the screen closes all the same.
    }
    if (PermissionCanvas) PermissionCanvas->setActive(false);
}

}  // namespace VorlaneBridge
