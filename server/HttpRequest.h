#pragma once
// One parsed HTTP/1.x request: what the router and the connection need of it.
#include <string>

namespace vx::server {

struct HttpRequest {
    std::string method;       // as sent: "GET", "POST", ...
    std::string target;       // the request target: "/android/ad/x.pl?query"
    unsigned version = 11;    // 10 or 11
    std::string host;         // the Host field, "" when none
    std::string contentType;  // the Content-Type field, "" when none
    bool keepAlive = true;
    bool expectContinue = false;
    std::string body;  // without any transfer coding
};

}  // namespace vx::server
