#pragma once
// What the server answers to one request, before it becomes an HTTP response.
#include <chrono>
#include <string>

namespace vx::server {

struct Reply {
    unsigned status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::string location;  // sent as "Location" when not empty
    std::chrono::milliseconds delay{0};
    int retryAfterSeconds = 0;  // sent as "Retry-After" when positive
};

// A plain-text reply: the status and its text, such as 404 "Not Found".
Reply statusReply(unsigned status, int retryAfterSeconds = 0);

}  // namespace vx::server
