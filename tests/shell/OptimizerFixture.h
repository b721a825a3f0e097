#pragma once
// A world with the optimiser's cast: a two-scene build list ("PrePostAd" and "game"), the global
// object, the loading indicator and a start-scene conductor, built the way a scene builds them.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "shell/CheckOptimization.h"
#include "shell/GlobalVariables.h"
#include "shell/OptimizeScreen.h"
#include "shell/SceneLoadReport.h"
#include "shell/StartSceneHandOver.h"
#include "shell/loadingActivityIndicator.h"
#include "tests/support/TestWorld.h"

namespace vx::test {

class OptimizerWorld {
public:
    explicit OptimizerWorld(TestWorldOptions options = {}) : w(options) { SceneLoadReport::of(w.world()); }

    World& world() { return w.world(); }

    GlobalVariables& addGlobal(std::string mode = "pread") {
        SceneObject& o = world().createObject(std::string(GlobalVariables::kObjectName));
        world().dontDestroyOnLoad(o);
        auto& g = o.addComponent<GlobalVariables>();
        g.global_postpread = std::move(mode);
        return g;
    }
    loadingActivityIndicator& addIndicator() {
        auto& i = world().createObject(std::string(loadingActivityIndicator::kObjectName)).addComponent<loadingActivityIndicator>();
        i.loadImage = spinner;
        return i;
    }
    StartSceneHandOver& addConductor(int nextLevel = 1) {
        auto& c = world().createObject(std::string(StartSceneHandOver::kObjectName)).addComponent<StartSceneHandOver>();
        c.nextLevel = nextLevel;
        return c;
    }
    // `settings` runs before the optimiser wakes, as a scene's settings do.
    OptimizeScreen& addOptimizer(const std::function<void(OptimizeScreen&)>& settings = {}) {
        OptimizeScreen* made = nullptr;
        world().build([&] {
            made = &world().createObject(std::string(OptimizeScreen::kObjectName)).addComponent<OptimizeScreen>();
            if (settings) settings(*made);
        });
        return *made;
    }
    // Scene 1 "game" holds one object named "game marker".
    void setBuildList() {
        world().setBuildList({{"PrePostAd", {}}, {"game", [](World& w) { w.createObject("game marker"); }}, {"VideoAd", {}}});
    }
    // Opens "PrePostAd" and gives it the measurement trigger, the optimiser (with `settings`)
    // and a conductor that preloads and opens scene 1; the global object and the indicator
    // are made when missing, as on a first start.
    OptimizeScreen& openStartScene(const std::function<void(OptimizeScreen&)>& settings = {}) {
        setBuildList();
        world().loadScene(0);
        world().runFrames(1);
        if (!GlobalVariables::find(world())) addGlobal();
        if (!loadingActivityIndicator::find(world())) addIndicator();
        world().build([&] {
            addConductor();
            world().createObject("Check Optimization").addComponent<CheckOptimization>();
        });
        return addOptimizer(settings);
    }
    bool gameActive() { return world().activeScene().name == "game" && world().find("game marker"); }

    int activations(int index) const {
        int n = 0;
        for (const auto& e : SceneLoadReport::of(const_cast<TestWorld&>(w).world()).entries())
            if (e.index == index && e.activated) ++n;
        return n;
    }
    bool spinnerShown() const { return !w.guiTextures(spinner.get()).empty(); }

    TestWorld w;
    TexturePtr spinner = std::make_shared<Texture>(128, 128);
};

}  // namespace vx::test
