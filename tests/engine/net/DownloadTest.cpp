/*
 * Runs an HttpClient against a TestResponder on the loopback interface and checks what a Download
 * reports: body, error text, status, addresses, progress and texture. A test registers a reply
 * under a path, starts the request, then polls the client until the download is done, because
 * results arrive through polling. The last tests end a transfer early, by cancelling, by dropping
 * the download or by destroying the client, and check that the responder sees the connection go.
 */
#include "engine/net/Download.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "PollUntil.h"
#include "TestResponder.h"
#include "engine/net/HttpClient.h"

namespace vx {
namespace {

using test::pollUntilDone;
using test::Reply;
using test::TestResponder;

// A loopback port that nothing listens on: bound once by the system, then released.
unsigned short closedPort() {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    // The number is read before the acceptor's destructor closes the socket on return. A later
    // connect is then refused, as long as no other process takes the port in between.
    return acceptor.local_endpoint().port();
}

// Members are destroyed in reverse order, so the client and its connections go before the
// responder they talk to.
class DownloadTest : public ::testing::Test {
protected:
    TestResponder server;
    HttpClient client;
};

TEST_F(DownloadTest, GetDeliversTextAndBytes) {
    // The explicit length of 18 keeps the zero byte; without it the string would end after the 13
    // characters before it.
    const std::string body("line one\nzero\0byte", 18);
    server.answer("/hello.txt", {.body = body});
    auto download = client.get(server.url("/hello.txt"));
    // Starting a download must not finish it: the outcome is delivered by a later poll.
    EXPECT_FALSE(download->isDone());
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_EQ(download->error(), "");
    EXPECT_EQ(download->text(), body);
    EXPECT_EQ(std::string(download->bytes().begin(), download->bytes().end()), body);
    EXPECT_EQ(download->responseCode(), 200);
    EXPECT_EQ(download->url(), server.url("/hello.txt"));
    EXPECT_EQ(download->finalUrl(), server.url("/hello.txt"));
    EXPECT_EQ(download->progress(), 1.0f);
    // This has to be an ASSERT, since the next line indexes the list.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(DownloadTest, PostSendsFormFieldsEscapedInOrder) {
    server.answer("/form.pl", {.body = "ok"});
    // The hex escapes are the two UTF-8 bytes of one letter, and each is escaped by itself to
    // %C3%BC. A space is sent as +, so the literal + in the last value has to travel as %2B.
    auto download = client.post(server.url("/form.pl"), {{"app_id", "7"}, {"name", "J\xC3\xBCrgen M"}, {"q", "a&b=c+d"}});
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_EQ(download->error(), "");
    ASSERT_EQ(server.requests().size(), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, "app_id=7&name=J%C3%BCrgen+M&q=a%26b%3Dc%2Bd");
}

// A failing status fills error() but leaves the reply's body readable through text(). 499 has no
// registered reason phrase, so the client is expected to fall back on a general name for the 4xx
// class.
TEST_F(DownloadTest, HttpErrorStatusGivesCodeAndReasonText) {
    struct Case {
        int status;
        const char* error;
    };
    const Case cases[] = {
        {404, "404 Not Found"},
        {500, "500 Internal Server Error"},
        {503, "503 Service Unavailable"},
        {401, "401 Unauthorized"},
        {499, "499 Client Error"},
    };
    for (const auto& c : cases) {
        const std::string path = "/status/" + std::to_string(c.status);
        server.answer(path, {.status = c.status, .body = "failure page"});
        auto download = client.get(server.url(path));
        ASSERT_TRUE(pollUntilDone(client, *download));
        EXPECT_EQ(download->error(), c.error);
        EXPECT_EQ(download->responseCode(), c.status);
        EXPECT_EQ(download->text(), "failure page");
    }
}

// Nothing is registered under this path, so the responder answers with its built-in 404. The
// request is of the default kind, so texture() would be null even after a success.
TEST_F(DownloadTest, UnknownPathReadsNotFound) {
    auto download = client.get(server.url("/missing.png"));
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_EQ(download->error(), "404 Not Found");
    EXPECT_EQ(download->texture(), nullptr);
}

// The Location is a bare path, which the client has to resolve against the address it asked. url()
// keeps the address requested, while finalUrl() gives the one that answered.
TEST_F(DownloadTest, RedirectIsFollowedAndFinalUrlIsTheTarget) {
    server.answer("/old/abc.png", {.status = 302, .location = "/new/def.png"});
    server.answer("/new/def.png", {.body = "moved here"});
    auto download = client.get(server.url("/old/abc.png"));
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_EQ(download->error(), "");
    EXPECT_EQ(download->text(), "moved here");
    EXPECT_EQ(download->responseCode(), 200);
    EXPECT_EQ(download->url(), server.url("/old/abc.png"));
    EXPECT_EQ(download->finalUrl(), server.url("/new/def.png"));
}

// The reply points back to its own path, so only a bound on redirects inside the client can finish
// this download before pollUntilDone gives up. The wording of the error is left open.
TEST_F(DownloadTest, RedirectLoopEndsInAnError) {
    server.answer("/loop", {.status = 302, .location = "/loop"});
    auto download = client.get(server.url("/loop"));
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_NE(download->error(), "");
}

// One red pixel in a corner of a blue 3x2 picture shows a decode that flips either axis. A body
// that is no picture is not a failed download: error() stays empty, the text is kept and only the
// texture is null.
TEST_F(DownloadTest, PngImageReplyDecodesIntoTextureOfItsSize) {
    Texture picture(3, 2);
    picture.fill({0, 0, 1, 1});
    picture.setPixel(2, 1, {1, 0, 0, 1});
    std::vector<uint8_t> png;
    ASSERT_TRUE(picture.encodePng(png));
    server.answer("/pic.png", {.body = std::string(png.begin(), png.end()), .contentType = "image/png"});
    server.answer("/page.txt", {.body = "not a picture"});

    auto image = client.get(server.url("/pic.png"), ReplyKind::Image);
    auto page = client.get(server.url("/page.txt"), ReplyKind::Image);
    auto asText = client.get(server.url("/pic.png"));
    // One client drives the three downloads, so polling for the first moves the others on too.
    ASSERT_TRUE(pollUntilDone(client, *image));
    ASSERT_TRUE(pollUntilDone(client, *page));
    ASSERT_TRUE(pollUntilDone(client, *asText));

    const TexturePtr texture = image->texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->getPixel(2, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture->getPixel(0, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(page->texture(), nullptr);
    EXPECT_EQ(page->error(), "");
    EXPECT_EQ(page->text(), "not a picture");
    // Only an Image download is decoded.
    EXPECT_EQ(asText->texture(), nullptr);
    EXPECT_EQ(asText->bytes().size(), png.size());
}

// Without an HTTP reply there is no status, so responseCode() reads 0. The error text is left open
// except that it must not name a TLS failure.
TEST_F(DownloadTest, RefusedConnectionGivesTransportErrorNotTls) {
    auto download = client.get("http://127.0.0.1:" + std::to_string(closedPort()) + "/x");
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_NE(download->error(), "");
    EXPECT_EQ(download->error().find("SSLException"), std::string::npos);
    EXPECT_EQ(download->responseCode(), 0);
}

// A file address must not turn into a read of the local disk: the download still finishes through
// polling, with an error and no text.
TEST_F(DownloadTest, NonWebSchemeIsRefused) {
    auto download = client.get("file:///etc/passwd");
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_NE(download->error(), "");
    EXPECT_EQ(download->text(), "");
}

TEST_F(DownloadTest, ProgressThenCancelMidTransferReleasesConnection) {
    // The responder declares all 1000 bytes but sends 250 and then holds, so progress settles at
    // 250 / 1000 = 0.25, a steady point at which to cancel.
    server.answer("/big.bin", {.body = std::string(1000, 'x'), .stallAfter = 250});
    auto download = client.get(server.url("/big.bin"));
    ASSERT_TRUE(test::pollUntil(client, [&] { return download->progress() >= 0.25f; }));
    EXPECT_FALSE(download->isDone());
    EXPECT_FLOAT_EQ(download->progress(), 0.25f);

    // Cancelling takes effect at once: the state, the error and the count of transfers are checked
    // before the next poll.
    download->cancel();
    EXPECT_TRUE(download->isDone());
    EXPECT_EQ(download->error(), "Cancelled");
    EXPECT_EQ(client.activeTransfers(), 0u);
    client.poll();
    // The responder counts a held reply as abandoned when its read on the connection fails, so
    // this passes only if the connection was closed and not kept for reuse.
    EXPECT_TRUE(server.waitForAbandonedReplies(1));
}

TEST_F(DownloadTest, DroppingARunningDownloadClosesItsConnection) {
    server.answer("/held", {.body = "never sent", .stallAfter = 0});
    auto download = client.get(server.url("/held"));
    // Waits until the responder has recorded the request, so that the transfer is under way when
    // the download is dropped.
    ASSERT_TRUE(test::pollUntil(client, [&] { return server.requests().size() == 1; }));
    download.reset();
    EXPECT_EQ(client.activeTransfers(), 0u);
    client.poll();
    EXPECT_TRUE(server.waitForAbandonedReplies(1));
}

// Uses no fixture, because the client has to be destroyed inside the test while the responder and
// the download live on. Its destruction must finish the open download as cancelled, or the holder
// would wait for a poll that cannot come.
TEST(DownloadLifetime, DownloadOutlivingItsClientReadsCancelled) {
    TestResponder server;
    server.answer("/held", {.body = "never sent", .stallAfter = 0});
    std::shared_ptr<Download> download;
    {
        HttpClient client;
        download = client.get(server.url("/held"));
        ASSERT_TRUE(test::pollUntil(client, [&] { return server.requests().size() == 1; }));
    }
    EXPECT_TRUE(download->isDone());
    EXPECT_EQ(download->error(), "Cancelled");
    EXPECT_TRUE(server.waitForAbandonedReplies(1));
}

}  // namespace
}  // namespace vx
