/*
 * Checks the cap HttpClient puts on the size of a reply's body, which depends on the kind of reply
 * asked for. The fixture sets small limits, and the tests send bodies at or over them, with and
 * without a declared length. They also settle which error wins when the status is a failure too,
 * and when a changed limit takes effect.
 */
#include <gtest/gtest.h>

#include "PollUntil.h"
#include "TestResponder.h"
#include "engine/net/HttpClient.h"

namespace vx {
namespace {

using test::pollUntilDone;
using test::Reply;
using test::TestResponder;

// Small limits, one per kind, so that a mix-up of kinds shows.
constexpr ReplyLimits kLimits{.text = 1024, .image = 2048, .bytes = 3072};

// Limit and error text repeat kLimits by hand, 2048 bytes being "2 KiB", so a change to one needs
// the others changed too.
struct KindCase {
    ReplyKind kind;
    size_t limit;
    const char* error;
};

const KindCase kKinds[] = {
    {ReplyKind::Text, 1024, "Reply too large: over the 1 KiB limit of a text reply"},
    {ReplyKind::Image, 2048, "Reply too large: over the 2 KiB limit of an image reply"},
    {ReplyKind::Bytes, 3072, "Reply too large: over the 3 KiB limit of a bytes reply"},
};

class ReplyLimitTest : public ::testing::Test {
protected:
    // Set before a test creates its first download, since a download keeps the limits in force at
    // its creation.
    ReplyLimitTest() { client.setReplyLimits(kLimits); }

    TestResponder server;
    HttpClient client;
};

// A declared length can be refused from the headers; without one the excess shows only as bytes
// come in. Both must give the same error and keep no more than the limit.
TEST_F(ReplyLimitTest, ABodyOverItsKindsLimitFailsWithOrWithoutADeclaredLength) {
    for (const KindCase& c : kKinds) {
        for (bool declared : {true, false}) {
            SCOPED_TRACE(std::string(c.error) + (declared ? ", declared length" : ", no length"));
            const std::string path = "/over/" + std::to_string(c.limit) + (declared ? "/declared" : "/streamed");
            server.answer(path, {.body = std::string(c.limit + 1, 'x'), .declareLength = declared});
            auto download = client.get(server.url(path), c.kind);
            ASSERT_TRUE(pollUntilDone(client, *download));
            EXPECT_EQ(download->error(), c.error);
            EXPECT_LE(download->bytes().size(), c.limit);
        }
    }
}

// The limit itself is still allowed. A Bytes body is not readable as text, while for the other
// kinds takeBytes() gives nothing and leaves the body for takeText(). After the matching take,
// bytes() is empty.
TEST_F(ReplyLimitTest, ABodyOfExactlyTheLimitArrivesWholeAndIsHandedOnByMoving) {
    for (const KindCase& c : kKinds) {
        for (bool declared : {true, false}) {
            SCOPED_TRACE(std::string(c.error) + (declared ? ", declared length" : ", no length"));
            const std::string path = "/at/" + std::to_string(c.limit) + (declared ? "/declared" : "/streamed");
            const std::string body(c.limit, 'y');
            server.answer(path, {.body = body, .declareLength = declared});
            auto download = client.get(server.url(path), c.kind);
            ASSERT_TRUE(pollUntilDone(client, *download));
            EXPECT_EQ(download->error(), "");
            EXPECT_EQ(std::string(download->bytes().begin(), download->bytes().end()), body);
            if (c.kind == ReplyKind::Bytes) {
                EXPECT_EQ(download->text(), "");
                EXPECT_EQ(download->takeBytes(), std::vector<uint8_t>(body.begin(), body.end()));
            } else {
                EXPECT_EQ(download->takeBytes(), std::vector<uint8_t>());
                EXPECT_EQ(download->takeText(), body);
            }
            EXPECT_TRUE(download->bytes().empty());
        }
    }
}

TEST_F(ReplyLimitTest, ADeclaredLengthOverTheLimitIsRefusedBeforeTheBodyArrives) {
    // The responder sends the headers and then holds the body back until the client leaves.
    server.answer("/huge", {.body = std::string(1 << 20, 'z'), .stallAfter = 0});
    // The body would be 1 MiB against a limit of 1024 bytes. A client that waited for its first
    // byte would run into the bound of pollUntilDone.
    auto download = client.get(server.url("/huge"));
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_EQ(download->error(), "Reply too large: over the 1 KiB limit of a text reply");
    EXPECT_EQ(download->text(), "");
    EXPECT_TRUE(server.waitForAbandonedReplies(1));
}

// The page of 5000 bytes is over the text limit of 1024 too, yet the status is what the error must
// report.
TEST_F(ReplyLimitTest, AnHttpErrorStatusWinsOverTheSizeOfItsPage) {
    server.answer("/missing", {.status = 404, .body = std::string(5000, 'e')});
    auto download = client.get(server.url("/missing"));
    ASSERT_TRUE(pollUntilDone(client, *download));
    EXPECT_EQ(download->error(), "404 Not Found");
}

TEST_F(ReplyLimitTest, LimitsApplyToDownloadsCreatedAfterTheChange) {
    server.answer("/two-kib", {.body = std::string(2048, 't')});
    auto before = client.get(server.url("/two-kib"));
    // Neither download has been polled yet, so it is creation and not the first poll that fixes
    // the limit: 2048 bytes fail under 1024 and pass under 4096. The other kinds return to the
    // defaults of ReplyLimits here.
    client.setReplyLimits({.text = 4096});
    auto after = client.get(server.url("/two-kib"));
    ASSERT_TRUE(pollUntilDone(client, *before));
    ASSERT_TRUE(pollUntilDone(client, *after));
    EXPECT_NE(before->error(), "");
    EXPECT_EQ(after->error(), "");
    EXPECT_EQ(after->text().size(), 2048u);
}

}  // namespace
}  // namespace vx
