// Request parsing from bytes alone: partial input, pipelining, framing, limits and refusals.
#include "server/RequestParser.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vx::server {
namespace {

using Outcome = RequestParser::Outcome;

// Shared by several tests. The body "app_id=ab" is 9 bytes, so a change to it must change
// Content-Length too.
const std::string kPost =
    "POST /android/ad/pread/age_gate.pl?q HTTP/1.1\r\nHost: h\r\nContent-Length: 9\r\n\r\napp_id=ab";

// Feeds all but the last byte one at a time and asks after each, so every possible split point
// must give needMore. The last byte completes the body, and buffered() at 0 shows that nothing of
// the request was left behind.
TEST(RequestParserTest, RequestArrivingByteByByteIsParsedOnceComplete) {
    RequestParser parser;
    for (std::size_t i = 0; i + 1 < kPost.size(); ++i) {
        parser.append(kPost.substr(i, 1));
        ASSERT_EQ(parser.next().outcome, Outcome::needMore) << i;
    }
    parser.append(kPost.substr(kPost.size() - 1));
    ASSERT_EQ(parser.next().outcome, Outcome::request);
    EXPECT_EQ(parser.request().method, "POST");
    EXPECT_EQ(parser.request().target, "/android/ad/pread/age_gate.pl?q");
    EXPECT_EQ(parser.request().host, "h");
    EXPECT_EQ(parser.request().body, "app_id=ab");
    EXPECT_EQ(parser.buffered(), 0u);
}

TEST(RequestParserTest, PipelinedRequestsComeOutOneAfterTheOther) {
    RequestParser parser;
    // Holds two complete requests and the first 8 bytes of a third. next hands out one request per
    // call, and the third has to wait until the append below supplies its rest.
    parser.append(kPost + "GET /health HTTP/1.1\r\n\r\nGET /hea");
    ASSERT_EQ(parser.next().outcome, Outcome::request);
    EXPECT_EQ(parser.request().method, "POST");
    ASSERT_EQ(parser.next().outcome, Outcome::request);
    EXPECT_EQ(parser.request().target, "/health");
    // Empty although the request before it had a body, so nothing is carried over in request().
    EXPECT_EQ(parser.request().body, "");
    EXPECT_EQ(parser.next().outcome, Outcome::needMore);
    parser.append("lth HTTP/1.1\r\n\r\n");
    EXPECT_EQ(parser.next().outcome, Outcome::request);
}

TEST(RequestParserTest, PhaseFollowsTheRequest) {
    RequestParser parser;
    EXPECT_EQ(parser.phase(), RequestParser::Phase::idle);
    // The blank line is still missing, so the header is unfinished even though the length is
    // known.
    parser.append("POST / HTTP/1.1\r\nContent-Length: 3\r\n");
    parser.next();
    EXPECT_EQ(parser.phase(), RequestParser::Phase::header);
    // The first two bytes end the header; "ab" is then two of the three body bytes, and "c" below
    // completes them.
    parser.append("\r\nab");
    parser.next();
    EXPECT_EQ(parser.phase(), RequestParser::Phase::body);
    parser.append("c");
    EXPECT_EQ(parser.next().outcome, Outcome::request);
    EXPECT_EQ(parser.phase(), RequestParser::Phase::idle);
}

// One input that must be refused and the status it must get. The name becomes part of the test's
// name, so it has to be unique and use only letters, digits and underscores.
struct RefusalCase {
    const char* name;
    std::string bytes;
    unsigned status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. It prints the name in place of inputs that may be 64 KiB long.
void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.name;
}

// Must stay above kRefusals, which copies it: objects in one source file are initialised in the
// order they are defined.
const std::string kTrailerField = "X-T: " + std::string(64 * 1024, 'a') + "\r\n";

// Sizes are picked against the default limits of 16 KiB for the header and 64 KiB for the body.
// ChunksPastLimit sends 0x8000 = 32768 bytes and then announces 0x8001 = 32769, together 65537,
// one more than 65536, so it must be refused on the size line alone. UnfinishedHeaderPastLimit
// never ends its header and must be refused all the same, or a client could make the parser buffer
// without end. ChunkSizeOverflow has 40 hex digits, 160 bits, which fit no 64-bit size, and
// expects 400 where a readable but too large size gets 413.
const RefusalCase kRefusals[] = {
    {"NoRequestLine", "HELLO\r\n\r\n", 400},
    {"FieldWithoutColon", "GET / HTTP/1.1\r\nNoColon\r\n\r\n", 400},
    {"SpaceBeforeColon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
    {"ObsoleteLineFolding", "GET / HTTP/1.1\r\nX: a\r\n b\r\n\r\n", 400},
    {"BareLineFeed", "GET / HTTP/1.1\r\nX: a\nY: b\r\n\r\n", 400},
    {"ControlByteInValue", std::string("GET / HTTP/1.1\r\nX: a\x01\r\n\r\n"), 400},
    {"TwoHosts", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
    {"NegativeLength", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
    {"ConflictingLengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
    {"LengthAndChunked", "POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
    {"ChunkedInHttp10", "POST / HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
    {"UnknownCoding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", 501},
    {"UnknownExpectation", "POST / HTTP/1.1\r\nExpect: 200-ok\r\nContent-Length: 1\r\n\r\n", 417},
    {"BadChunkSize", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
    {"ChunkSizeOverflow", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(40, 'f') + "\r\n", 400},
    {"ChunkWithoutCrlf", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\naXX", 400},
    {"UnsupportedVersion", "GET / HTTP/9.9\r\n\r\n", 505},
    {"HeaderPastLimit", "GET / HTTP/1.1\r\nX: " + std::string(20 * 1024, 'a') + "\r\n\r\n", 431},
    {"UnfinishedHeaderPastLimit", "GET / HTTP/1.1\r\nX: " + std::string(20 * 1024, 'a'), 431},
    {"LengthPastLimit", "POST / HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n", 413},
    {"ChunksPastLimit",
     "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n8000\r\n" + std::string(0x8000, 'a') + "\r\n8001\r\n",
     413},
    {"TrailerPastLimit", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n" + kTrailerField + "\r\n",
     431},
    {"MalformedTrailer", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nnot a field\r\n\r\n", 400},
};

class RequestParserRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RequestParserRefusalTest, IsRefusedWithItsStatus) {
    RequestParser parser;  // limits: header 16 KiB, body 64 KiB
    parser.append(GetParam().bytes);
    const RequestParser::Result result = parser.next();
    EXPECT_EQ(result.outcome, Outcome::malformed);
    EXPECT_EQ(result.status, GetParam().status) << result.error;
    EXPECT_NE(result.error, "");
    // Once the framing is lost the parser stays failed.
    parser.append(kPost);
    // kPost is well-formed by itself, so a request here would mean that the parser had started
    // afresh in the middle of a broken stream.
    EXPECT_EQ(parser.next().outcome, Outcome::malformed);
}

// The names make each case selectable by filter, for example the one ending in /TwoHosts.
INSTANTIATE_TEST_SUITE_P(Cases, RequestParserRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RequestParserTest, ChunkedBodyIsJoinedAndItsTrailerDropped) {
    RequestParser parser;
    // The chunks "a=1" and "&b" join to "a=1&b", and the extension after "3;" is ignored. The
    // second request follows directly, so it parses only if the trailer is consumed up to its
    // blank line and no further.
    parser.append(
        "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;name=value\r\na=1\r\n2\r\n&b\r\n0\r\nX-Sum: 1\r\n\r\n"
        "GET /next HTTP/1.1\r\n\r\n");
    ASSERT_EQ(parser.next().outcome, Outcome::request);
    EXPECT_EQ(parser.request().body, "a=1&b");
    ASSERT_EQ(parser.next().outcome, Outcome::request);
    EXPECT_EQ(parser.request().target, "/next");
}

TEST(RequestParserTest, BodyLimitIsChosenByTarget) {
    // The fixed body limit is 0, yet /big takes 11 bytes, so the function's answer is the one that
    // counts.
    RequestParser parser(RequestParser::Limits{
        16 * 1024, 0, [](std::string_view target) { return target.starts_with("/small") ? 10u : 100u; }});
    parser.append("POST /big?x HTTP/1.1\r\nContent-Length: 11\r\n\r\nhello world");
    ASSERT_EQ(parser.next().outcome, Outcome::request);
    // The same 11 bytes are within the 100 allowed for /big but one past the 10 allowed for
    // /small.
    parser.append("POST /small HTTP/1.1\r\nContent-Length: 11\r\n\r\nhello world");
    const RequestParser::Result refused = parser.next();
    EXPECT_EQ(refused.outcome, Outcome::malformed);
    EXPECT_EQ(refused.status, 413u);
}

TEST(RequestParserTest, KeepAliveFollowsVersionAndConnectionField) {
    struct Case {
        const char* head;
        bool keepAlive;
    };
    // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 closes unless told to keep it.
    // The third case needs the field read as a list and compared without regard to case.
    for (const Case& c : {Case{"GET / HTTP/1.1\r\n", true}, Case{"GET / HTTP/1.1\r\nConnection: close\r\n", false},
                          Case{"GET / HTTP/1.1\r\nConnection: Upgrade, CLOSE\r\n", false},
                          Case{"GET / HTTP/1.0\r\n", false}, Case{"GET / HTTP/1.0\r\nConnection: keep-alive\r\n", true}}) {
        RequestParser parser;
        // The heads in the table lack the blank line that ends a header; it is added here.
        parser.append(std::string(c.head) + "\r\n");
        ASSERT_EQ(parser.next().outcome, Outcome::request) << c.head;
        EXPECT_EQ(parser.request().keepAlive, c.keepAlive) << c.head;
    }
}

TEST(RequestParserTest, ExpectContinueIsAskedForOnceBeforeTheBody) {
    RequestParser parser;
    parser.append("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n");
    EXPECT_EQ(parser.next().outcome, Outcome::needMore);
    // The first call takes the pending request for a "100 Continue" and clears it, so a caller
    // that asks after every read sends the interim reply once. expectContinue on the finished
    // request stays true.
    EXPECT_TRUE(parser.takeContinueRequest());
    EXPECT_FALSE(parser.takeContinueRequest());
    parser.append("ab");
    EXPECT_EQ(parser.next().outcome, Outcome::request);
    EXPECT_TRUE(parser.request().expectContinue);
}

}  // namespace
}  // namespace vx::server
