// Hostile input: malformed requests are refused on their own connection and the server goes on;
// picture paths never leave the pictures folder.
#include "ServerFixture.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>

namespace vx::server::test {
namespace {

namespace asio = boost::asio;

using RobustnessTest = ServerFixture;

// Each refusal is answered on its own connection, which is then closed; the server goes on.
TEST_F(RobustnessTest, MalformedRequestsAreRefusedAndTheServerKeepsServing) {
    struct Case {
        std::string request;
        const char* status;
    };
    // Stops right after the zero-size chunk line, so the cases that use it can add a trailer field
    // of their own.
    const std::string chunked =
        "POST /android/ad/pread/age_gate.pl HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n";
    // Several cases send only a header or a chunk size and no body, so the answer has to come from
    // the announced size: 5000 in hex is 20480 bytes. None of them asks for a close.
    const Case cases[] = {
        {"GARBAGE\r\n\r\n", "400"},
        {"GET / HTTP/9.9\r\n\r\n", "505"},
        {"POST /x HTTP/1.1\r\nContent-Length: abc\r\n\r\n", "400"},
        {"GET /health HTTP/1.1\r\nBad Header\r\n\r\n", "400"},
        {"GET /health HTTP/1.1\r\nX-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n", "431"},
        {"POST /health HTTP/1.1\r\nContent-Length: 99999999\r\n\r\nabc", "413"},
        // Bodies are bounded before they are read: forms to an endpoint, anything else far smaller.
        {"POST /android/ad/videoad/adnw_quorvel.pl HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n", "413"},
        {"POST /unknown/path HTTP/1.1\r\nContent-Length: 20000\r\n\r\n", "413"},
        {"POST /unknown/path HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5000\r\n", "413"},
        // A trailer field of 64 KiB used to throw out of the parser and end the process.
        {chunked + "X-T: " + std::string(64 * 1024, 'a') + "\r\n\r\n", "431"},
        {chunked + "X-T: " + std::string(1024 * 1024, 'a') + "\r\n\r\n", "431"},
    };
    for (const Case& c : cases) {
        // Returns reply text only once the server has closed, so a matching status line below also
        // shows that the connection was ended.
        const std::string reply = rawExchange(port(), c.request);
        EXPECT_TRUE(reply.starts_with(std::string("HTTP/1.1 ") + c.status)) << c.request.substr(0, 40) << " -> "
                                                                           << reply.substr(0, 40);
        EXPECT_NE(reply.find("Connection: close"), std::string::npos);
        // Asked after every case and not once at the end, so a server that stops answering is
        // noticed at the request that caused it.
        EXPECT_EQ(client_.get(url("/health")).body, "OK");
    }
    EXPECT_TRUE(events("").empty());
}

TEST_F(RobustnessTest, PipelinedRequestsAreAnsweredInOrder) {
    const std::string body = "app_id=a&y=1990";
    const std::string post =
        "POST /android/ad/pread/age_gate.pl HTTP/1.1\r\nHost: x\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    // Both requests go out in one write. The second one asks for a close, because rawExchange
    // reads until the server closes and a kept connection would not end.
    const std::string reply =
        rawExchange(port(), post + "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::size_t first = reply.find("HTTP/1.1 200");
    // Starts one past the first match so as not to find it again. If there was none, npos + 1
    // wraps to 0 and this search fails as well.
    const std::size_t second = reply.find("HTTP/1.1 200", first + 1);
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_EQ(events("/android/ad/pread/age_gate.pl").size(), 1u);
}

TEST_F(RobustnessTest, ExpectContinueIsAnsweredBeforeTheBody) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    // Uses a socket of its own because the body may only be sent after the interim reply has been
    // read.
    socket.connect({asio::ip::make_address("127.0.0.1"), server_->server().port()});
    asio::write(socket, asio::buffer(std::string("POST /android/ad/pread/age_gate.pl HTTP/1.1\r\nHost: x\r\n"
                                                 "Expect: 100-continue\r\nContent-Length: 6\r\n\r\n")));
    std::string interim;
    asio::read_until(socket, asio::dynamic_buffer(interim), "\r\n\r\n");
    // read_until may take in bytes past the delimiter, so the exact comparison also shows that no
    // final reply was sent ahead of the body.
    EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
    asio::write(socket, asio::buffer(std::string("y=1990")));
    std::string reply;
    // Stops at the first "OK", which may already be the one in the status line, so the test does
    // not depend on the server closing the connection.
    asio::read_until(socket, asio::dynamic_buffer(reply), "OK");
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
    // at(0) throws when no event was recorded, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(fieldValue(events("/android/ad/pread/age_gate.pl").at(0).fields, "y"), "1990");
}

TEST_F(RobustnessTest, PathsOutsideThePicturesAreRefused) {
    // The link has a picture's name and lies in the pictures folder, but leads to a file outside
    // it. Checking the path's text alone would let it through, so the link has to be resolved.
    // SetUp writes secret.txt, so a 404 cannot come from the file being absent.
    std::filesystem::create_symlink(dir_.path() / "content" / "secret.txt",
                                    dir_.path() / "content" / "pictures" / "appspot" / "link.png");
    // The escapes decode to a dot (%2e), a slash (%2f), a backslash (%5c) and a NUL (%00), so a
    // check made before decoding would miss them. The "./appspot" path leads to a picture that
    // exists and is refused too, and "/android/ad/appspot" is a folder.
    for (const char* path :
         {"/android/ad/../secret.txt", "/android/ad/../../content/secret.txt", "/android/ad/%2e%2e/secret.txt",
          "/android/ad/appspot/%2E%2E/%2E%2E/secret.txt", "/android/ad/appspot/..%2f..%2fsecret.txt",
          "/android/ad/..%5csecret.txt", "/android/ad//secret.txt", "/android/ad/./appspot/com.t.a.png",
          "/android/ad/%2fetc%2fpasswd", "/android/ad/appspot/link.png", "/android/ad/appspot/com.t.a.png%00.txt",
          "/android/ad/appspot", "/android/ad/../apps/default.json", "/secret.txt"}) {
        const HttpResult result = client_.get(url(path));
        EXPECT_EQ(result.status, 404) << path;
        // The same body for every path, so a reply does not reveal whether the file exists.
        EXPECT_EQ(result.body, "Not Found") << path;
    }
}

}  // namespace
}  // namespace vx::server::test
