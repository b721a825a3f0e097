// The advertisements of a whole headless game, against a server of the test's own with TLS:
// try again plays them, the server's event store holds their ad-played logs, the app trusts
// exactly the certificate it is given, and offline the no-connection page stands in.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "server/EmbeddedServer.h"
#include "server/FormFields.h"
#include "tests/app/RunApp.h"
#include "tests/support/TempDir.h"

namespace vx::test {
namespace {

constexpr const char* kPlayedPath = "/android/ad/videoad/adnw_quorvel.pl";

class AppAds : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<server::EmbeddedServer>(
            server::EmbeddedServer::Options{VX_SERVER_CONTENT_DIR, dir_.path() / "events.db", true, 1});
        std::ofstream(dir_.path() / "server.pem") << server_->tlsCertificatePem();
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

}  // namespace
}  // namespace vx::test
