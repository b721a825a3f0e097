#include "scenes/DirectStart.h"

#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "shell/AppIdentity.h"
#include "shell/GlobalVariables.h"

namespace vx::scenes {

void standInForStartScene(World& world) {
    if (GlobalVariables::find(world)) return;
    AppIdentity identity;
    identity.myAppName = "Vantorix";
    identity.myAppVersion = "1.0";
    identity.myBundleIdentifierAndroid = "com.vorlane.vantorix";
    identity.myBundleVersion = "1.0";
    identity.myBundleVersionCode = 1;
    // The age gate has not run here: its stored answer counts when it gave one, as the bridge
    // takes it over; without one the app runs as one without age verification.
    const Prefs& prefs = world.prefs();
    const int year = prefs.getInt("VLAVerification");
    const bool answered = year > 0 && prefs.getInt("VLGDPRset") != 0;
    identity.ageVerification = answered;
    const Prefab globalTemplate = makePrefab("Global", [](SceneObject& o) { o.addComponent<GlobalVariables>(); });
    GlobalVariables& global = createGlobalObject(world, globalTemplate, identity);
    copyFamilyAndAge(global, identity);
    buildDeviceAndAppQuery(world, identity, global);
    appendVersionPart(world, identity, global);
    if (answered) global.ageVerifYear = year;
}

}  // namespace vx::scenes
