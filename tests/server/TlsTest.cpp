// The TLS listener, verified against the throw-away certificate the embedded server made.
#include "HttpClient.h"

#include "server/EmbeddedServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx::server::test {
namespace {

TEST(TlsTest, ServesVerifiedHttpsBesidePlainHttp) {
    vx::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "apps");
    std::ofstream(dir.path() / "apps" / "default.json") << R"({"videoad": {"played_gap_seconds": 42}})";
    EmbeddedServer server({dir.path(), {}, true, 1});
    ASSERT_FALSE(server.tlsUrl().empty());

    // This client never gets the certificate, so its request must end in an error. It also leaves
    // no event behind, which is why two and not three are counted at the end.
    HttpClient untrusting;
    EXPECT_NE(untrusting.post(server.tlsUrl() + "/android/ad/videoad/adnw_quorvel.pl", {{"app_id", "a"}}).error, "");

    HttpClient client;
    client.trust(server.tlsCertificatePem());
    const HttpResult secure = client.post(server.tlsUrl() + "/android/ad/videoad/adnw_quorvel.pl", {{"app_id", "a"}});
    EXPECT_EQ(secure.error, "");
    EXPECT_EQ(secure.body, "42");
    EXPECT_EQ(client.post(server.url() + "/android/ad/videoad/adnw_quorvel.pl", {{"app_id", "a"}}).body, "42");

    // The plain port speaks TLS too: "https://" with the host and port of "http://".
    HttpClient samePort;
    samePort.trust(server.tlsCertificatePem());
    const std::string sameHost = "https://" + server.url().substr(std::string("http://").size());
    const HttpResult onPlainPort = samePort.post(sameHost + "/android/ad/houseads/houseads.pl", {{"app_id", "a"}});
    EXPECT_EQ(onPlainPort.error, "");
    EXPECT_EQ(onPlainPort.status, 200);

    // Events are counted in the database, so whatever is still queued has to be written first. The
    // two videoad events are the trusted HTTPS request and the plain one.
    ASSERT_TRUE(server.events().flush());
    EXPECT_EQ(server.events().events("/android/ad/videoad/adnw_quorvel.pl").size(), 2u);
    EXPECT_EQ(server.events().events("/android/ad/houseads/houseads.pl").size(), 1u);
}

TEST(TlsTest, RefusesAKeyThatDoesNotParse) {
    vx::test::TempDir dir;
    ServerConfig config;
    config.contentDir = dir.path();
    config.dbFile = dir.path() / "events.sqlite";
    config.tls = TlsSettings{ListenAddress{}, "not a certificate", "not a key"};
    // Construction stands outside the expectation: the unusable key must be reported by start(),
    // not by the constructor.
    Server server(config);
    EXPECT_THROW(server.start(), std::runtime_error);
}

}  // namespace
}  // namespace vx::server::test
