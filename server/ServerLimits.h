#pragma once
// Every bound the server keeps on what clients can make it hold; each is a flag of
// vorlane-server (see its --help) with the default given here.
#include <chrono>
#include <cstddef>

namespace vx::server {

struct ServerLimits {
    std::size_t headerBytes = 16 * 1024;  // --header-limit: request line and fields; a chunked trailer
    std::size_t formBytes = 64 * 1024;    // --form-limit: body of a POST to an endpoint
    std::size_t bodyBytes = 16 * 1024;    // --body-limit: body of any other request
    // --header-timeout-ms: from a connection's start, or a request's first byte, to the end of
    // its header; --body-timeout-ms: from there to the end of its body. Counted whole, not
    // per byte: a client that trickles is closed.
    std::chrono::milliseconds headerTimeout{10'000};
    std::chrono::milliseconds bodyTimeout{10'000};
    std::chrono::milliseconds idleTimeout{60'000};   // --idle-timeout-ms: keep-alive between requests
    std::chrono::milliseconds writeTimeout{30'000};  // --write-timeout-ms: to write one reply
    std::size_t maxConnections = 10'000;             // --max-connections: more are refused with 503
    std::size_t queueBytes = 16 * 1024 * 1024;       // --queue-limit: events waiting to be stored
    std::chrono::milliseconds acceptBackoff{100};    // --accept-backoff-ms: pause after a failed accept
};

}  // namespace vx::server
