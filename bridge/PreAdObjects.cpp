/*
 * Assembles the start-up chain in one World::build and wires the bridge to the screens it
 * conducts. The gate is built before the consent screen, which takes it as an argument, and both
 * must exist before the bridge's canvas references are set. The returned struct carries plain
 * pointers to objects made in the world.
 */
#include "bridge/PreAdObjects.h"

#include "bridge/CallJavaBridge.h"
#include "bridge/CalliOSPreAd_v2.h"
#include "bridge/PostPreAdWindowsPhone.h"
#include "bridge/VLCallStateBridge.h"
#include "consent/ConsentScreen.h"
#include "consent/VLGDPR.h"
#include "engine/core/World.h"
#include "shell/GlobalVariables.h"

namespace VorlaneBridge {

PreAdObjects addPreAdObjects(vx::World& world, const VorlaneConsent::PictureSource& pictures) {
    PreAdObjects made;
    world.build([&] {
        vx::SceneObject& preAd = world.createObject(std::string(vx::StartSceneHandOver::kObjectName));
        CallJavaBridge& bridge = preAd.addComponent<CallJavaBridge>();
        preAd.addComponent<CalliOSPreAd_v2>();
        preAd.addComponent<PostPreAdWindowsPhone>();
        bridge.GlobalVariables = vx::makePrefab("Global Variables", [](vx::SceneObject& o) { o.addComponent<vx::GlobalVariables>(); });
        bridge.loadingImage = pictures("ui/loading_spinner");
        bridge.exitButton = pictures("ui/button_close");
        bridge.backgroundTexture = pictures("ui/start_background");

        made.gate = VorlaneConsent::buildAgeGate(world, pictures);
        made.consent = &VorlaneConsent::buildConsentScreen(world, pictures, made.gate);
        bridge.ageVerificationCanvas = vx::ref(made.gate.canvas);
        bridge.GDPRCanvas = vx::ref(made.consent->object());
        made.bridge = &bridge;

        // The call-state object survives scene loads, so when the start scene is built again the
        // earlier one is found and no second one is added to answer the same message.
        if (!world.find(VLCallStateBridge::kObjectName)) {
            vx::SceneObject& calls = world.createObject(VLCallStateBridge::kObjectName);
            calls.addComponent<VLCallStateBridge>();
            world.dontDestroyOnLoad(calls);
        }
    });
    return made;
}

}  // namespace VorlaneBridge
