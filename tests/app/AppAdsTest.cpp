// The advertisements of a whole headless game, against a server of the test's own with TLS:
// try again plays them, the server's event store holds their ad-played logs, the app trusts
// exactly the certificate it is given, and offline the no-connection page stands in.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/gfx/Texture.h"
#include "server/EmbeddedServer.h"
#include "server/FormFields.h"
#include "tests/app/RunApp.h"
#include "tests/support/TempDir.h"

namespace vx::test {
namespace {

constexpr const char* kPlayedPath = "/android/ad/videoad/adnw_quorvel.pl";

class AppAds : public ::testing::Test {
protected:
    void SetUp() override { startServer(VX_SERVER_CONTENT_DIR); }
    void startServer(const std::filesystem::path& content) {
        server_.reset();
        server_ = std::make_unique<server::EmbeddedServer>(
            server::EmbeddedServer::Options{content, dir_.path() / "events.db", true, 1});
        std::ofstream(dir_.path() / "server.pem") << server_->tlsCertificatePem();
    }
    // The demo content with every order naming only the in-house page.
    void serveOnlyTheInHousePage() {
        const std::filesystem::path content = dir_.path() / "content";
        std::filesystem::copy(VX_SERVER_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        nlohmann::json app = nlohmann::json::parse(readFile(content / "apps" / "default.json"));
        app["videoad"]["order"] = app["videoad"]["startup_order"] = {"vorlaneinterstitial"};
        std::ofstream(content / "apps" / "default.json") << app.dump();
        startServer(content);
    }
    // The last frame of a headless game of `seconds`: the first try again is at about 13.7 s.
    Texture screenshot(double seconds, const std::vector<std::string>& extra = {}) {
        const std::filesystem::path file = dir_.path() / "shot.png";
        std::vector<std::string> args = {"--headless", "--scene", "game", "--autopilot", "--seconds",
                                         std::to_string(seconds), "--server", server_->tlsUrl(), "--ca-file", pem(),
                                         "--data-dir", (dir_.path() / "shots").string(), "--screenshot", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = runApp(args, dir_.path());
        EXPECT_EQ(r.code, 0) << r.err;
        const std::string bytes = readFile(file);
        Texture shot;
        EXPECT_TRUE(shot.loadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
        return shot;
    }
    nlohmann::json play(double seconds, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--no-render", "--scene", "game", "--autopilot", "--seconds",
                                         std::to_string(seconds), "--server", server_->tlsUrl(), "--data-dir",
                                         (dir_.path() / "data").string(), "--summary", (dir_.path() / "s.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = runApp(args, dir_.path());
        EXPECT_EQ(r.code, 0) << r.err;
        return readJson(dir_.path() / "s.json");
    }
    std::vector<server::Event> playedLogs() {
        server_->events().flush();
        return server_->events().events(kPlayedPath);
    }
    std::string pem() const { return (dir_.path() / "server.pem").string(); }

    TempDir dir_;
    std::unique_ptr<server::EmbeddedServer> server_;
};

TEST_F(AppAds, TryAgainPlaysAdvertisementsThatTheServerLogs) {
    const nlohmann::json ads = play(300, {"--ca-file", pem()})["ads"];
    ASSERT_GE(ads.size(), 5u) << "an advertisement before most runs";
    size_t seen = 0;
    std::map<std::string, int> networks;
    for (size_t i = 0; i < ads.size(); ++i) {
        const nlohmann::json& e = ads[i];
        EXPECT_EQ(e["kind"], "interstitial");
        const bool last = i + 1 == ads.size();
        EXPECT_TRUE(last || !e["finished"].is_null()) << "request " << i << " never ended";
        if (e["seen"] == true) {
            ++seen;
            const std::string slot = e["slot"];
            ++networks[slot == "vorlaneinterstitial" ? slot : slot.rfind("adx", 0) == 0 ? "adx" : "admob"];
        }
    }
    EXPECT_GT(seen * 2, ads.size()) << "most are seen";
    const std::vector<server::Event> logs = playedLogs();
    ASSERT_EQ(logs.size(), seen) << "one ad-played log per advertisement seen";
    std::map<std::string, int> logged;
    for (const server::Event& log : logs) ++logged[server::fieldValue(log.fields, "ad_network").value_or("")];
    EXPECT_EQ(logged, networks);
}

TEST_F(AppAds, WithoutTheServersCertificateNothingIsTrustedAndNoAdvertisementIsSeen) {
    const nlohmann::json ads = play(60, {})["ads"];
    ASSERT_FALSE(ads.empty());
    for (const nlohmann::json& e : ads) EXPECT_EQ(e["seen"], false);
    EXPECT_TRUE(playedLogs().empty());
}

TEST_F(AppAds, OfflineTheNoConnectionPageStandsIn) {
    const nlohmann::json summary = play(60, {"--ca-file", pem(), "--offline"});
    ASSERT_FALSE(summary["ads"].empty());
    EXPECT_EQ(summary["ads"][0]["slot"], "vorlanenoconnection");
    EXPECT_EQ(summary["ads"][0]["seen"], true);
    ASSERT_FALSE(summary["screens"].empty());
    EXPECT_EQ(summary["screens"][0]["screen"], "noConnection");
    EXPECT_TRUE(playedLogs().empty()) << "offline nothing reaches the server";
}

// Share of the picture's pixels (on a coarse grid) that pass `test`.
template <typename Test>
double share(const Texture& t, Test test) {
    int hits = 0;
    int all = 0;
    for (int y = 0; y < t.height(); y += 8)
        for (int x = 0; x < t.width(); x += 8, ++all) hits += test(t.getPixel(x, y));
    return all ? static_cast<double>(hits) / all : 0;
}

TEST_F(AppAds, ScreenshotsOfTheNetworkAdvertisementTheInHousePageAndTheNoConnectionPage) {
    // The stand-in's interstitial over the paused game: its yellow "Ad" badge, top left.
    const Texture network = screenshot(16);
    const Color badge = network.getPixel(60, network.height() - 96);
    EXPECT_TRUE(badge.r > 0.9f && badge.g > 0.7f && badge.b < 0.4f) << badge.r << " " << badge.g << " " << badge.b;

    // The page without a network: a dark screen with the blue countdown ring.
    const Texture offline = screenshot(20, {"--offline"});
    EXPECT_GT(share(offline, [](Color c) { return c.r < 0.25f && c.g < 0.25f && c.b < 0.3f; }), 0.7);
    EXPECT_GT(share(offline, [](Color c) { return c.b > 0.8f && c.r < 0.5f; }), 0.002);

    // The in-house page after its fly-in, before the autopilot closes it: its light frame
    // around the picture, the close icon in the top-right corner, and no "Ad" badge.
    serveOnlyTheInHousePage();
    const Texture page = screenshot(16);
    auto light = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    EXPECT_GT(share(page, light), 0.1);
    EXPECT_LT(share(page, light), 0.5);
    int iconLight = 0;
    for (int y = page.height() - 68; y < page.height(); y += 2)
        for (int x = page.width() - 68; x < page.width(); x += 2) iconLight += light(page.getPixel(x, y));
    EXPECT_GT(iconLight, 34 * 34 / 5) << "the close icon";
    const Color noBadge = page.getPixel(60, page.height() - 96);
    EXPECT_FALSE(noBadge.r > 0.9f && noBadge.g > 0.7f && noBadge.b < 0.4f);
}

}  // namespace
}  // namespace vx::test
