#pragma once
// A test world with the HTTP client as a frame system, talking to the maker's server started
// in-process on a loopback port over a content folder written by the test. Frames that wait for
// the network are paced so that the world's clock never runs ahead of the wall clock: a reply
// that takes 5 ms of wall time then arrives within 5 ms of world time, as in the app.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/NetSystem.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "server/EmbeddedServer.h"
#include "tests/support/TestWorld.h"
#include "web/ServerHosts.h"

namespace VorlaneWeb::test {

class WebFixture : public ::testing::Test {
protected:
    void SetUp() override {
        writeContent(nlohmann::json::object());
        server_ = std::make_unique<vx::server::EmbeddedServer>(
            vx::server::EmbeddedServer::Options{contentDir(), {}, false, 1});
        net_ = &w_->addSystem(std::make_unique<vx::NetSystem>());
        ServerHosts::of(w_.world()).androidAdServer = server_->url();
        w_->platform().urlOpener = [](const std::string&) { return true; };
        // Past time 0, so the first reachability question really asks.
        w_.runFrames(1);
    }

    std::filesystem::path contentDir() const { return dir_.path() / "content"; }

    // The default app's content: the server's own defaults where the test gives nothing.
    void writeContent(const nlohmann::json& overrides) {
        nlohmann::json content = nlohmann::json::parse(R"({
          "redirects": {"com.t.a": "market://details/?id=com.t.a"},
          "redirect_default": "market://details?id={item}",
          "more_apps": "market://search?q=pub:Test",
          "log_reply": "OK",
          "faults": {}
        })");
        content.merge_patch(overrides);
        writeFile(contentDir() / "apps" / "default.json", content.dump());
    }
    // Plain-text replies (status 200 unless given) for paths of the test's own.
    void answer(const nlohmann::json& faults) { writeContent({{"faults", faults}}); }

    void writePicture(const std::string& relative, const std::string& bytes) {
        writeFile(contentDir() / "pictures" / relative, bytes);
    }

    static void writeFile(const std::filesystem::path& file, const std::string& bytes) {
        vx::test::writeFileAtomically(file, bytes);
    }

    std::string url(const std::string& path) const { return server_->url() + path; }

    // Paced frames until `done` holds; false after `limitSeconds` of world time.
    bool runPacedUntil(const std::function<bool()>& done, double limitSeconds = 5) {
        return w_.runPacedUntil(done, limitSeconds);
    }

    std::vector<vx::server::Event> received(const std::string& endpoint) {
        server_->events().flush();
        return server_->events().events(endpoint);
    }

    vx::test::TempDir dir_;
    std::unique_ptr<vx::server::EmbeddedServer> server_;
    vx::test::TestWorld w_;
    vx::NetSystem* net_ = nullptr;
};

}  // namespace VorlaneWeb::test
