// Request parsing from bytes alone: partial input, pipelining, malformed input.
#include "server/RequestParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace vx::server {
namespace {

const std::string kPost =
    "POST /android/ad/pread/age_gate.pl?q HTTP/1.1\r\nHost: h\r\nContent-Length: 9\r\n\r\napp_id=ab";

TEST(RequestParserTest, RequestArrivingByteByByteIsParsedOnceComplete) {
    RequestParser parser;
    for (std::size_t i = 0; i + 1 < kPost.size(); ++i) {
        parser.append(kPost.substr(i, 1));
        ASSERT_EQ(parser.next().outcome, RequestParser::Outcome::needMore) << i;
    }
    parser.append(kPost.substr(kPost.size() - 1));
    const RequestParser::Result result = parser.next();
    ASSERT_EQ(result.outcome, RequestParser::Outcome::request);
    EXPECT_EQ(result.request.target(), "/android/ad/pread/age_gate.pl?q");
    EXPECT_EQ(result.request.body(), "app_id=ab");
    EXPECT_EQ(parser.buffered(), 0u);
}

TEST(RequestParserTest, PipelinedRequestsComeOutOneAfterTheOther) {
    RequestParser parser;
    parser.append(kPost + "GET /health HTTP/1.1\r\n\r\nGET /hea");
    EXPECT_EQ(parser.next().request.method(), boost::beast::http::verb::post);
    const RequestParser::Result second = parser.next();
    ASSERT_EQ(second.outcome, RequestParser::Outcome::request);
    EXPECT_EQ(second.request.target(), "/health");
    EXPECT_EQ(parser.next().outcome, RequestParser::Outcome::needMore);
    parser.append("lth HTTP/1.1\r\n\r\n");
    EXPECT_EQ(parser.next().outcome, RequestParser::Outcome::request);
}

TEST(RequestParserTest, MalformedInputIsReported) {
    const std::string tooLong = "GET / HTTP/1.1\r\nX: " + std::string(RequestParser::kHeaderLimit, 'a') + "\r\n\r\n";
    for (const std::string& bytes : {std::string("HELLO\r\n\r\n"), std::string("GET / HTTP/1.1\r\nNoColon\r\n\r\n"),
                                     std::string("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n"),
                                     std::string("POST / HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n"), tooLong,
                                     std::string("GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")}) {
        RequestParser parser;
        parser.append(bytes);
        const RequestParser::Result result = parser.next();
        EXPECT_EQ(result.outcome, RequestParser::Outcome::malformed) << bytes.substr(0, 50);
        EXPECT_NE(result.error, "");
    }
}

TEST(RequestParserTest, ChunkedBodyIsJoined) {
    RequestParser parser;
    parser.append("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n2\r\n&b\r\n0\r\n\r\n");
    const RequestParser::Result result = parser.next();
    ASSERT_EQ(result.outcome, RequestParser::Outcome::request);
    EXPECT_EQ(result.request.body(), "a=1&b");
}

// Mutated, randomly split requests: the parser never throws and never yields more requests than
// were sent.
TEST(RequestParserTest, MutatedInputNeverThrows) {
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = kPost + kPost;
        const int mutations = 1 + static_cast<int>(random() % 4);
        for (int m = 0; m < mutations; ++m) bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        RequestParser parser;
        std::size_t fed = 0;
        int requests = 0;
        while (fed < bytes.size()) {
            const std::size_t chunk = std::min<std::size_t>(1 + random() % 64, bytes.size() - fed);
            parser.append(std::string_view(bytes).substr(fed, chunk));
            fed += chunk;
            RequestParser::Result result;
            ASSERT_NO_THROW(result = parser.next());
            if (result.outcome == RequestParser::Outcome::malformed) break;
            if (result.outcome == RequestParser::Outcome::request) {
                ++requests;
                EXPECT_LE(result.request.body().size(), bytes.size());
            }
        }
        EXPECT_LE(requests, 2);
    }
}

}  // namespace
}  // namespace vx::server
