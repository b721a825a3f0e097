/*
 * Checks how VLWeb moves from the Android host to the ssl host after a TLS failure. Two embedded
 * servers play the hosts, and the client is given the certificate of only one of them. The tests
 * fetch an address from the untrusted server and read from requestedUrl which host gave the final
 * answer. The switch is remembered in the world's shared VLWeb state, so the order of the fetches
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "tests/web/WebFixture.h"
#include "web/VLWeb.h"

namespace VorlaneWeb::test {
namespace {

// The Android host presents a certificate the device does not trust (its TLS stack "fails");
// the ssl host presents a trusted one.
class SslFallbackTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        using vx::server::EmbeddedServer;
        untrusted_ = std::make_unique<EmbeddedServer>(EmbeddedServer::Options{contentDir(), {}, true, 1});
        trusted_ = std::make_unique<EmbeddedServer>(EmbeddedServer::Options{contentDir(), {}, true, 1});
        // Only this certificate reaches the client, so a connection to the other server fails in
        // the TLS handshake.
        writeFile(dir_.path() / "trusted.pem", trusted_->tlsCertificatePem());
        net_->client().setCaFile((dir_.path() / "trusted.pem").string());
        ServerHosts& hosts = ServerHosts::of(w_.world());
        hosts.androidAdServer = untrusted_->tlsUrl();
        hosts.androidSslServer = trusted_->tlsUrl();
        answer({{"/t/a", {{"status", 200u}, {"reply", "first"}}}, {"/t/b", {{"status", 200u}, {"reply", "second"}}}});
    }
    // Returns when the retrieval has ended, whether in success or failure; callers tell the two
    // apart by error.
    VLWeb& fetch(const std::string& address) {
        VLWeb& web = VLWeb::Instance(w_.world());
        web.retrieveText(address, vx::Form{{"k", "v"}}, 2, 5);
        EXPECT_TRUE(runPacedUntil([&] { return web.status; }));
        return web;
    }

    std::unique_ptr<vx::server::EmbeddedServer> untrusted_;
    std::unique_ptr<vx::server::EmbeddedServer> trusted_;
};

TEST_F(SslFallbackTest, TlsFailureMovesThisAndEveryLaterRequestToTheSslHost) {
    // The first attempt fails in TLS and is repeated on the ssl host, so the retrieval ends
    // without an error. Only the host part of the address changes.
    VLWeb& failed = fetch(untrusted_->tlsUrl() + "/t/a");
    EXPECT_TRUE(VLWeb::shared(w_.world()).isOldSSL);
    EXPECT_EQ(failed.error, std::nullopt);
    EXPECT_EQ(failed.textResult, "first");
    EXPECT_EQ(failed.requestedUrl, trusted_->tlsUrl() + "/t/a");

    VLWeb& later = fetch(untrusted_->tlsUrl() + "/t/b");
    // The switch is already made, so this request goes to the ssl host although the caller still
    // names the Android one.
    EXPECT_EQ(later.requestedUrl, trusted_->tlsUrl() + "/t/b");
    EXPECT_EQ(later.textResult, "second");
}

TEST_F(SslFallbackTest, FallbackHappensOncePerRun) {
    // Uses up the one switch, so that the next TLS failure has to be reported.
    fetch(untrusted_->tlsUrl() + "/t/a");
    // The same untrusted server under another name is not the Android host: no second switch.
    const std::string otherName = "https://localhost:" + std::to_string(untrusted_->server().tlsPort());
    VLWeb& failed = fetch(otherName + "/t/a");
    EXPECT_EQ(failed.requestedUrl, otherName + "/t/a");
    ASSERT_TRUE(failed.error.has_value());
    EXPECT_NE(failed.error->find("SSLException"), std::string::npos);
}

}  // namespace
}  // namespace VorlaneWeb::test
