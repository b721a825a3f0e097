#pragma once
// A test world holding the age gate and the consent screen as the start scene has them, with
// the global object, the UI layer taking touches, the year 2026, and a stand-in for the bridge
// on "PreAd" that counts the age checks it is asked for.
#include <memory>

#include "consent/AgeGateScreen.h"
#include "shell/Calendar.h"
#include "consent/ConsentScreen.h"
#include "consent/VLGDPR.h"
#include "engine/core/World.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiSystem.h"
#include "shell/GlobalVariables.h"
#include "tests/support/TestWorld.h"

namespace VorlaneConsent::test {

class AgeCheckProbe : public vx::Component {
public:
    int checks = 0;
    void awake() override { answer("ageVerif", [this] { ++checks; }); }
};

struct GateScene {
    explicit GateScene(vx::test::TestWorld& w) : w(w) {
        vx::setCurrentYear(w.world(), 2026);
        w->addSystem(std::make_unique<vx::UiSystem>());
        w->build([&] {
            w->createObject("UI Dispatcher").addComponent<vx::UiInputDispatcher>();
            global = &w->createObject(std::string(vx::GlobalVariables::kObjectName)).addComponent<vx::GlobalVariables>();
            global->global_app_query = "own_apps=&app_id=com.t.app&app_la=English";
            global->global_app_build_id = "com.t.app";
            bridge = &w->createObject("PreAd").addComponent<AgeCheckProbe>();
            gate = buildAgeGate(w.world(), [](std::string_view) { return vx::TexturePtr(); });
            consent = &buildConsentScreen(w.world(), [](std::string_view) { return vx::TexturePtr(); }, gate);
        });
        w.runFrames(2);
    }

    vx::SceneObject& control(const char* path) const { return *consent->object().findChild(path); }
    bool consentShown() const { return consent->object().activeInHierarchy(); }
    bool gateShown() const { return gate.panel->activeInHierarchy(); }

    vx::test::TestWorld& w;
    vx::GlobalVariables* global = nullptr;
    AgeCheckProbe* bridge = nullptr;
    AgeGateScreen gate;
    VorlaneGDPR::VLGDPR* consent = nullptr;
};

}  // namespace VorlaneConsent::test
