#pragma once
// A test world for the advertisement code: the maker's server in-process with TLS (the
// ad-played log goes over https, the client trusts exactly the server's certificate), its ad
// network with short test advertisements, the HTTP client, silent audio, analytics, the UI
// layer and the mobile-ads stand-in. Frames that wait for the network are paced so that the
// world's clock never runs ahead of the wall clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/net/NetSystem.h"
#include "engine/platform/Platform.h"
#include "engine/gfx/Texture.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/MobileAds.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "server/EmbeddedServer.h"
#include "shell/GlobalVariables.h"
#include "tests/support/TestWorld.h"
#include "web/ServerHosts.h"

namespace vx::test {

// Answers of the ad player as a game object receives them.
class Requester : public Component {
public:
    Requester() {
        answer("VorlaneVideoAdFinished", [this](const MessageArg& arg) {
            const bool* value = std::get_if<bool>(&arg);
            answers.push_back(value && *value);
            answerFrames.push_back(world().time().frameCount());
        });
    }
    std::vector<bool> answers;
    std::vector<uint64_t> answerFrames;
};

// Counts the frames in which components ran (none while an advertisement covers the app).
class UpdateCounter : public Component {
public:
    void update() override { ++updates; }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    int updates = 0;
    std::vector<bool> pauses;
};

inline std::string pngBytes(Color color, int width = 16, int height = 24) {
    Texture t(width, height);
    t.fill(color);
    std::vector<uint8_t> png;
    t.encodePng(png);
    return {png.begin(), png.end()};
}

class AdsFixture : public ::testing::Test {
public:
    // Units of the test content: the ad player's default ids, each with a short advertisement.
    static constexpr const char* kInterstitialUnit = "vxads-unit/interstitial/default";
    static constexpr const char* kAdxUnit = "vxads-unit/adx/first-world";
    static constexpr const char* kRewardedUnit = "t/rewarded";
    static constexpr const char* kBrokenUnit = "t/broken";

protected:
    void SetUp() override {
        writeContent(nlohmann::json::object());
        writePicture("adnetwork/a.png", pngBytes({0.9f, 0.3f, 0.2f, 1}));
        writePicture("adnetwork/a_l.png", pngBytes({0.2f, 0.3f, 0.9f, 1}, 24, 16));
        writePicture("interstitial/com.t.page.jpg", pngBytes({0.2f, 0.8f, 0.3f, 1}, 48, 80));
        writePicture("interstitial/com.t.page_landscape.jpg", pngBytes({0.8f, 0.8f, 0.3f, 1}, 80, 48));
        server_ = std::make_unique<server::EmbeddedServer>(server::EmbeddedServer::Options{contentDir(), {}, true, 1});
        writeFile(dir_.path() / "server.pem", server_->tlsCertificatePem());

        net_ = &w_->addSystem(std::make_unique<NetSystem>());
        net_->client().setCaFile((dir_.path() / "server.pem").string());
        w_->addSystem(std::make_unique<UiSystem>());
        w_->addSystem(std::make_unique<AudioSystem>());
        analytics_ = &w_->addSystem(Analytics::forWorld(w_.world()));
        sdk_ = &sdk::MobileAds::of(w_.world());
        sdk_->settings.networkUrl = server_->url() + "/adnetwork/load";
        VorlaneWeb::ServerHosts& hosts = VorlaneWeb::ServerHosts::of(w_.world());
        hosts.androidAdServer = hosts.androidSslServer = hosts.iosAdServer = hosts.windowsAdServer = server_->url();
        w_->platform().urlOpener = [](const std::string&) { return true; };
        // Past time 0, so the first reachability question really asks.
        w_.runFrames(1);
    }

    std::filesystem::path contentDir() const { return dir_.path() / "content"; }

    static nlohmann::json unit(double fill, float seconds, const char* title = "Test ad") {
        return {{"fill_rate", fill}, {"picture", "adnetwork/a.png"}, {"picture_landscape", "adnetwork/a_l.png"},
                {"seconds", seconds}, {"title", title}, {"click", "market://details?id=com.t.ad"}};
    }

    // The default app's content with the test's changes laid over it (JSON merge patch).
    void writeContent(const nlohmann::json& overrides) {
        nlohmann::json content = {
            {"videoad",
             {{"startup_order", {"admobinterstitial", "adxinterstitial", "vorlaneinterstitial", "admobincentive"}},
              {"order", {"admobinterstitial", "adxinterstitial", "vorlaneinterstitial"}},
              {"incentive_order", {"admobincentive"}},
              {"played_gap_seconds", 30}}},
            {"interstitial",
             {{"pages",
               {{{"name", "com.t.page"},
                 {"portrait", "interstitial/com.t.page.jpg"},
                 {"landscape", "interstitial/com.t.page_landscape.jpg"}}}}}},
            {"redirects", {{"com.t.page", "market://details/?id=com.t.page"}}},
            {"redirect_default", "market://details?id={item}"},
            {"adnetwork",
             {{"units",
               {{kInterstitialUnit, unit(1, 0.5f)},
                {kAdxUnit, unit(1, 0.5f, "Exchange ad")},
                {kRewardedUnit, unit(1, 1, "Rewarded video")},
                {kBrokenUnit, {{"fill_rate", 0}, {"failure", "Internal error"}}}}}}},
            {"faults", nlohmann::json::object()}};
        content.merge_patch(overrides);
        writeFile(contentDir() / "apps" / "default.json", content.dump());
    }
    void addFault(const std::string& path, const nlohmann::json& fault) {
        writeContent({{"faults", {{path, fault}}}});
    }
    void writePicture(const std::string& relative, const std::string& bytes) {
        writeFile(contentDir() / "pictures" / relative, bytes);
    }
    static void writeFile(const std::filesystem::path& file, const std::string& bytes) {
        writeFileAtomically(file, bytes);
    }

    // The global object as the start scene's bridge leaves it.
    GlobalVariables& makeGlobal(bool ageVerification = false, int birthYear = 0) {
        SceneObject& o = w_->createObject(std::string(GlobalVariables::kObjectName));
        auto& global = o.addComponent<GlobalVariables>();
        global.global_app_name = "test";
        global.global_app_query = "own_apps=&app_ver=1.0&app_name=test&app_id=com.t.app";
        global.global_app_build_id = "com.t.app";
        global.ageVerification = ageVerification;
        global.ageVerifYear = birthYear;
        return global;
    }

    Requester& requester(const std::string& name = "game") {
        return w_->createObject(name).addComponent<Requester>();
    }

    // Paced frames until `done` holds; false after `limitSeconds` of world time.
    bool runPacedUntil(const std::function<bool()>& done, double limitSeconds = 5) {
        return w_.runPacedUntil(done, limitSeconds);
    }
    void runPacedFor(double seconds) {
        runPacedUntil([] { return false; }, seconds);
    }

    std::vector<server::Event> received(const std::string& endpoint) {
        server_->events().flush();
        return server_->events().events(endpoint);
    }
    static std::optional<std::string> field(const server::Event& e, const std::string& name) {
        return server::fieldValue(e.fields, name);
    }

    TempDir dir_;
    std::unique_ptr<server::EmbeddedServer> server_;
    TestWorld w_;
    NetSystem* net_ = nullptr;
    Analytics* analytics_ = nullptr;
    sdk::MobileAds* sdk_ = nullptr;
};

}  // namespace vx::test
