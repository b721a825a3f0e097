/*
 * Downloads through HttpClient from loopback responders and checks which TLS servers it accepts. A
 * test starts its responders and sets their replies, gives the client its trust settings if it has
 * any, then polls the download to its end before reading error() and text(). The responders'
 * certificates are self-signed, so only one handed to the client can make a download succeed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PollUntil.h"
#include "TestResponder.h"
#include "engine/net/HttpClient.h"

namespace vx {
namespace {

using test::pollUntilDone;
using test::TestResponder;

// Gives false as well when polling ends without a finished download, so a hang fails the caller's
// EXPECT_TRUE. The empty text matters as much as the error: no body bytes may come through from a
// refused server.
bool readsAsTlsFailure(HttpClient& client, const std::string& url) {
    auto download = client.get(url);
    if (!pollUntilDone(client, *download)) return false;
    return download->error().find("SSLException") != std::string::npos && download->text().empty();
}

TEST(Tls, FailuresReadAsSslException) {
    TestResponder plain;
    TestResponder secure(TestResponder::Security::Tls);
    secure.answer("/", {.body = "secret"});
    HttpClient client;

    std::string plainAsHttps = plain.url("/");
    // Only the four characters "http" are swapped, so host and port stay the same and the client
    // starts a TLS handshake with a server that speaks plain HTTP.
    plainAsHttps.replace(0, 4, "https");
    EXPECT_TRUE(readsAsTlsFailure(client, plainAsHttps));
    // The responder's certificate is signed by nobody the system trusts.
    EXPECT_TRUE(readsAsTlsFailure(client, secure.url("/")));
}

TEST(Tls, TrustedCaFileLetsTheDownloadThrough) {
    TestResponder secure(TestResponder::Security::Tls);
    secure.answer("/hello", {.body = "secret"});
    HttpClient client;
    client.setCaFile(secure.certificateFile().string());
    auto download = client.get(secure.url("/hello"));
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_EQ(download->error(), "");
    EXPECT_EQ(download->text(), "secret");
}

std::string pemOf(const TestResponder& responder) {
    std::ifstream in(responder.certificateFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The PEM text, as the app hands over its embedded server's certificate, trusts that server
// alone, and replaces a CA file given before.
TEST(Tls, TrustedCaPemLetsOnlyItsServerThrough) {
    TestResponder trusted(TestResponder::Security::Tls);
    TestResponder other(TestResponder::Security::Tls);
    trusted.answer("/hello", {.body = "secret"});
    other.answer("/hello", {.body = "other"});
    HttpClient client;
    // The file must be set before the PEM, since the test is about replacement: if the file's
    // certificate stayed trusted, the last download would return "other" instead of failing.
    client.setCaFile(other.certificateFile().string());
    client.setCaPem(pemOf(trusted));
    auto download = client.get(trusted.url("/hello"));
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_EQ(download->error(), "");
    EXPECT_EQ(download->text(), "secret");
    EXPECT_TRUE(readsAsTlsFailure(client, other.url("/hello")));
}

}  // namespace
}  // namespace vx
