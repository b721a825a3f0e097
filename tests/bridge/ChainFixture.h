#pragma once
// The start-up chain in a test world against the maker's server on loopback: scene 0 holds the
// bridge with its age gate and consent screen, scene 1 stands for the game (a marker object
// and the settings screen). Every picture the objects ask for is a small texture of its own, so
// the page's controls can be found in the GUI display list. Frames are paced to the wall clock
// while the network is involved.
#include <functional>
#include <memory>
#include <string>

#include "bridge/CallJavaBridge.h"
#include "bridge/PreAdObjects.h"
#include "shell/Calendar.h"
#include "consent/SettingsScreen.h"
#include "consent/VLGDPRSettings.h"
#include "engine/core/World.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiSystem.h"
#include "shell/ScreenReport.h"
#include "tests/consent/GateTaps.h"
#include "tests/web/WebFixture.h"

namespace VorlaneBridge::test {

inline std::vector<uint8_t> pictureBytes(int width, int height) {
    vx::Texture picture(width, height);
    picture.fill({0.2f, 0.5f, 0.8f, 1});
    std::vector<uint8_t> png;
    picture.encodePng(png);
    return png;
}

inline std::string asText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class ChainFixture : public VorlaneWeb::test::WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        vx::setCurrentYear(w_.world(), 2026);
        w_->addSystem(std::make_unique<vx::UiSystem>());
        analytics_ = &w_->addSystem(vx::Analytics::forWorld(w_.world()));
        serve(nlohmann::json::object());
        writePicture("pread/com.t.a.jpg", asText(pictureBytes(320, 480)));
        writePicture("pread/com.t.a_landscape.jpg", asText(pictureBytes(480, 320)));
        writePicture("postad/com.t.b.jpg", asText(pictureBytes(320, 480)));
        w_->setBuildList({{"PrePostAd", [this](vx::World& world) { buildStartScene(world); }},
                          {"game", [this](vx::World& world) { buildGame(world); }}});
    }

    // The pages the server hands out, with faults for paths of the test's choice.
    void serve(const nlohmann::json& faults) {
        writeContent({{"pread", {{"portrait", {"pread/com.t.a.jpg"}}, {"landscape", {"pread/com.t.a_landscape.jpg"}}}},
                      {"postad", {{"portrait", {"postad/com.t.b.jpg"}}, {"landscape", {"postad/com.t.b_landscape.jpg"}}}},
                      {"redirects", {{"com.t.a", "market://details/?id=com.t.a"}}},
                      {"faults", faults}});
    }

    void buildStartScene(vx::World& world) {
        world.createObject("UI Dispatcher").addComponent<vx::UiInputDispatcher>();
        PreAdObjects made = addPreAdObjects(world, [](std::string_view name) {
            auto texture = std::make_shared<vx::Texture>(64, 64);
            texture->name = std::string(name);
            return texture;
        });
        bridge = made.bridge;
        gate = made.gate;
        bridge->myAppName = "Test App";
        bridge->myAppVersion = "1.0";
        bridge->myBundleIdentifierAndroid = "com.t.app";
        bridge->myBundleVersion = "1.0";
        bridge->myBundleVersionCode = 3;
        bridge->nextLevel = 1;
        if (configure) configure(*bridge);
    }

    void buildGame(vx::World& world) {
        world.createObject("Game Marker");
        settings = &VorlaneConsent::buildSettingsScreen(world, [](std::string_view) { return vx::TexturePtr(); },
                                                        [] { return true; });
    }

    // Loads the start scene and runs until `done` (paced); false on time-out.
    bool start(const std::function<bool()>& done, double limit = 5) {
        w_->loadScene(0);
        w_.runFrames(1);
        return runPacedUntil(done, limit);
    }
    bool inGame() { return w_->find("Game Marker") != nullptr; }
    bool pageShown() { return vx::ScreenReport::of(w_.world()).isOpen(bridge->prePostAd == "postad" ? "postroll" : "preroll"); }

    // Where the page's close button was drawn in the last GUI pass.
    vx::Rect closeButtonRect() {
        for (const vx::GuiCommand& c : w_.gui())
            if (c.texture && c.texture == bridge->exitButton) return c.rect;
        return {};
    }
    void tapCloseButton() {
        const vx::Rect r = closeButtonRect();
        w_.tap({r.x + r.width / 2, r.y + r.height / 2});
    }

    std::string cacheDir() { return w_->platform().persistentDataPath() + "/vl_sys_media/pp"; }
    void writeCached(const std::string& name, const std::vector<uint8_t>& bytes) {
        writeFile(std::filesystem::path(cacheDir()) / name, asText(bytes));
    }
    void setScreen(int width, int height) {
        w_->platform().screenWidth = width;
        w_->platform().screenHeight = height;
    }
    std::vector<std::string> screens() {
        std::vector<std::string> names;
        for (const auto& e : vx::ScreenReport::of(w_.world()).entries()) names.push_back(e.screen);
        return names;
    }

    std::function<void(CallJavaBridge&)> configure;
    CallJavaBridge* bridge = nullptr;
    VorlaneConsent::AgeGateScreen gate;
    VorlaneGDPR::VLGDPRSettings* settings = nullptr;
    vx::Analytics* analytics_ = nullptr;
};

}  // namespace VorlaneBridge::test
