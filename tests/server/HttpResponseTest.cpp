#include "server/HttpResponse.h"

#include <gtest/gtest.h>

#include <string>

namespace vx::server {
namespace {

using namespace std::string_literals;

// The head byte for byte, and header values from content files cut where they could end the
// line (a redirect target cannot add a header field of its own).
TEST(HttpResponseTest, HeadIsExactAndValuesCannotEndTheLine) {
    Reply plain;
    plain.body = "body";
    Reply redirect;
    redirect.status = 302;
    redirect.contentType = "text/x\r\n";
    redirect.location = "http://a/\r\nSet-Cookie: x\0y\n"s;
    struct Case {
        Reply reply;
        unsigned version;
        bool keepAlive;
        std::string head;
    };
    const Case cases[] = {
        {plain, 11, true,
         "HTTP/1.1 200 OK\r\nServer: vorlane-server\r\nContent-Type: text/plain; charset=utf-8\r\n"
         "Content-Length: 4\r\n\r\n"},
        {statusReply(503, 1), 10, true,
         "HTTP/1.1 503 Service Unavailable\r\nServer: vorlane-server\r\nContent-Type: text/plain; "
         "charset=utf-8\r\nContent-Length: 19\r\nRetry-After: 1\r\nConnection: keep-alive\r\n\r\n"},
        {redirect, 11, false,
         "HTTP/1.1 302 Found\r\nServer: vorlane-server\r\nContent-Type: text/x\r\nContent-Length: 0\r\n"
         "Location: http://a/Set-Cookie: xy\r\nConnection: close\r\n\r\n"},
    };
    for (const Case& c : cases) {
        std::string head = "left over";
        writeResponseHead(head, c.reply, c.version, c.keepAlive);
        EXPECT_EQ(head, c.head);
    }
}

}  // namespace
}  // namespace vx::server
