/*
 * Gives each test its own server, content folder, HTTP client and clock. SetUp writes the default
 * app and a few files, then builds the server from what the virtual functions return, so a derived
 * fixture configures the server by overriding them. During a test the write helpers change the
 * content on disk, while url, port and events reach the running server and need SetUp to have
 * finished.
 */
#pragma once
// A server on an ephemeral loopback port over a content folder written by the test, with a
// manual clock.
#include "HttpClient.h"
#include "RawConnection.h"

#include "server/EmbeddedServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vx::server::test {

// The default app of the fixture: every list short and recognisable.
inline nlohmann::json fixtureDefaultApp() {
    // Parsed anew on each call, so a caller may change its copy freely. SetUp writes files for
    // only two of the pictures named here, com.t.a and com.t.one; a test that needs another calls
    // writePicture.
    return nlohmann::json::parse(R"({
      "videoad": {
        "startup_order": ["DONTgetPrioList", "adxinterstitial"],
        "order": ["gap:30", "admobinterstitial"],
        "incentive_order": ["admobincentive"],
        "played_gap_seconds": 60
      },
      "houseads": {"banners": ["houseads/com.t.one.png", "houseads/com.t.two.png"]},
      "interstitial": {"pages": [{"name": "com.t.page", "portrait": "interstitial/com.t.page.jpg",
                                  "landscape": "interstitial/com.t.page_landscape.jpg"}]},
      "pread": {"portrait": ["pread/com.t.pre.jpg"], "landscape": ["pread/com.t.pre_landscape.jpg"]},
      "postad": {"portrait": ["postad/com.t.post.jpg"], "landscape": ["postad/com.t.post_landscape.jpg"]},
      "appspot": {"reload_seconds": 600, "apps": ["com.t.a", "com.t.b"]},
      "shopspot": {"reload_seconds": 120, "items": ["com.t.shop"]},
      "redirects": {"com.t.a": "market://details/?id=com.t.a", "com.t.page": "https://example.test/page"},
      "redirect_default": "market://details?id={item}",
      "more_apps": "market://search?q=pub:Test",
      "log_reply": "OK"
    })");
}

class ServerFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it, or server_ stays null.
    void SetUp() override {
        writeApp("default", fixtureDefaultApp());
        writePicture("appspot/com.t.a.png", "PNG-a");
        writePicture("houseads/com.t.one.png", "PNG-one");
        writeFile(dir_.path() / "content" / "secret.txt", "secret");
        // The options are given by position, so their order must match the struct. The virtual
        // functions are read here once; a value changed later has no effect on this server.
        server_ = std::make_unique<EmbeddedServer>(
            EmbeddedServer::Options{dir_.path() / "content", dbFile(), false, threads(), limits(), clock_});
    }
    // Destroys the server while the folder, clock and client still exist.
    void TearDown() override { server_.reset(); }

    virtual int threads() const { return 1; }
    virtual ServerLimits limits() const { return {}; }
    // Empty: the server keeps its events in a temporary file of its own.
    virtual std::filesystem::path dbFile() const { return {}; }

    static void writeFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        const auto temp = file.string() + ".tmp";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the rename.
        std::ofstream(temp, std::ios::binary) << text;
        // Renaming within one folder replaces the old file in a single step, so a running server
        // sees the old text or the new, never half of it.
        std::filesystem::rename(temp, file);
    }
    void writeApp(const std::string& appId, const nlohmann::json& content) {
        writeFile(dir_.path() / "content" / "apps" / (appId + ".json"), content.dump());
    }
    void writePicture(const std::string& relative, const std::string& bytes) {
        writeFile(dir_.path() / "content" / "pictures" / relative, bytes);
    }
    // Adds a fault for `path` to the default app's content.
    void addFault(const std::string& path, const nlohmann::json& fault, const std::string& appId = "default") {
        // Starts from the fixture's content and not from the file on disk, so a second call drops
        // the fault added by the first, along with earlier writeApp changes. For another app the
        // file holds nothing but the fault.
        nlohmann::json content = appId == "default" ? fixtureDefaultApp() : nlohmann::json::object();
        // operator[] creates the "faults" object when it is missing.
        content["faults"][path] = fault;
        writeApp(appId, content);
    }

    std::string url(const std::string& path) const { return server_->url() + path; }
    std::vector<Event> events(const std::string& endpoint) {
        // Flushes first, so that events still queued are counted. A failed flush marks the test as
        // failed but does not stop it.
        EXPECT_TRUE(server_->events().flush());
        return server_->events().events(endpoint);
    }

    std::uint16_t port() const { return server_->server().port(); }

    // The server's clock: it moves only when a test advances it.
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    test::HttpClient client_;
    vx::test::TempDir dir_;
    // Declared last and so destroyed first, ahead of the folder and clock it was given.
    std::unique_ptr<EmbeddedServer> server_;
};

inline FormFields appForm(const std::string& appId, FormFields more = {}) {
    FormFields fields{{"own_apps", ""}, {"app_ver", "1.0"}, {"app_name", "test"}, {"app_id", appId}};
    // Extra fields go after the four standard ones and replace none: passing another "app_id"
    // gives a form with two.
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

}  // namespace vx::server::test
